#pragma once

// Helpers of the remittance and return tests: position tables checked against written lines,
// return lines laid out field by field, and a batch of titles with a common beneficiary and
// payer.

#include "RegisteredBanks.h"

#include "bankslip/BankRegistry.h"
#include "bankslip/fvlCobrancaBatch.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace bankslip::tests {

// A field of a record: line (from 0), first position (from 1), the expected text.
struct Position {
  int linha;
  int inicio;
  const char* valor;
};

// Checks every field; with `inteiras`, the fields given for a line must also cover it from
// the first to the last position without gap or overlap, so nothing in it goes unchecked.
inline void ExpectPositions(const TStringList& linhas, const std::vector<Position>& campos,
                            const std::vector<int>& inteiras, int tamanho) {
  std::map<int, std::vector<std::pair<int, int>>> cobertura;
  for (const Position& c : campos) {
    ASSERT_LT(c.linha, linhas.Count());
    const QString esperado = QString::fromUtf8(c.valor);
    EXPECT_EQ(linhas[c.linha].mid(c.inicio - 1, esperado.size()), esperado)
        << "linha " << c.linha << " posição " << c.inicio;
    cobertura[c.linha].push_back({c.inicio, int(esperado.size())});
  }
  for (int i = 0; i < linhas.Count(); ++i)
    EXPECT_EQ(linhas[i].size(), tamanho) << "linha " << i;
  for (int linha : inteiras) {
    auto trechos = cobertura[linha];
    std::sort(trechos.begin(), trechos.end());
    int proxima = 1;
    for (const auto& [inicio, n] : trechos) {
      EXPECT_EQ(inicio, proxima) << "linha " << linha << ": lacuna ou sobreposição em " << proxima;
      proxima = inicio + n;
    }
    EXPECT_EQ(proxima, tamanho + 1) << "linha " << linha << " não foi conferida até o fim";
  }
}

using Fields = std::vector<std::pair<int, const char*>>;

// A return line of `tamanho` blanks with the given fields laid in.
inline QString Line(int tamanho, const Fields& campos) {
  QString linha(tamanho, QLatin1Char(' '));
  for (const auto& [inicio, valor] : campos) {
    const QString v = QString::fromUtf8(valor);
    linha.replace(inicio - 1, v.size(), v);
  }
  return linha.left(tamanho);
}

// A CNAB 400 trailer whose sequence says the file has `registros` records.
inline QString Trailer400(int registros) {
  const QByteArray sequencia = QByteArray::number(registros).rightJustified(6, '0');
  return Line(400, {{1, "9"}, {395, sequencia.constData()}});
}

inline Fields operator+(Fields a, const Fields& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A return file: its headers, the given detail lines, then the trailers.
inline TStringList ReturnFile(std::initializer_list<QString> cabecalhos,
                              std::initializer_list<QString> detalhes,
                              std::initializer_list<QString> finais) {
  TStringList linhas;
  for (const QString& c : cabecalhos)
    linhas.Add(c);
  for (const QString& d : detalhes)
    linhas.Add(d);
  for (const QString& f : finais)
    linhas.Add(f);
  return linhas;
}

// The amounts and the payer's name that every CNAB 400 return detail carries at the same
// positions, and what a title reads from them.
inline const Fields& ReturnAmounts400() {
  static const Fields kValores = {{153, "0000000123456"}, {176, "0000000000250"},
                                  {215, "0000000000010"}, {228, "0000000000334"},
                                  {241, "0000000000150"}, {267, "0000000000041"},
                                  {280, "          123"}, {325, "JOSE DA CONCEICAO ACOUGUE"}};
  return kValores;
}

// The lines as the bank's file holds them: CR LF after each, Windows-1252.
inline QByteArray BytesOf(const TStringList& linhas) {
  QByteArray bytes;
  for (const QString& l : linhas) {
    bytes += l.toLatin1();
    bytes += "\r\n";
  }
  return bytes;
}

inline QString WriteFile(const QTemporaryDir& dir, const char* nome, const QByteArray& bytes) {
  const QString caminho = QDir(dir.path()).filePath(QString::fromUtf8(nome));
  QFile f(caminho);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return caminho;
}

inline QByteArray ReadFile(const QString& caminho) {
  QFile f(caminho);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Beneficiary and payer shared by the remittance batches: a company sending to a person.
inline const Properties& CommonParts() {
  static const Properties kPartes = {
      {"Cedente.Nome", "Frigorífico Norvex Ltda"},
      {"Cedente.TipoInscricao", "tiPessoaJuridica"},
      {"Cedente.NumeroCPFCGC", "12345678000190"},
      {"Sacado.Nome", "José da Conceição Açougue"},
      {"Sacado.TipoInscricao", "tiPessoaFisica"},
      {"Sacado.NumeroCPFCGC", "12345678901"},
      {"Sacado.Endereco.Rua", "Rua das Flores"},
      {"Sacado.Endereco.Numero", "120"},
      {"Sacado.Endereco.Complemento", "Sala 3"},
      {"Sacado.Endereco.Bairro", "Centro"},
      {"Sacado.Endereco.CEP", "88010"},
      {"Sacado.Endereco.Cidade", "Florianópolis"},
      {"Sacado.Endereco.Estado", "SC"},
      {"SeuNumero", "PED-0001"},
      {"NumeroDocumento", "NF000123"},
      {"DataDocumento", "2026-12-01"},
  };
  return kPartes;
}

inline QString Blanks(int n) {
  return QString(n, QLatin1Char(' '));
}
inline QString Zeros(int n) {
  return QString(n, QLatin1Char('0'));
}
// Text followed by blanks up to n characters.
inline QString Padded(const char* texto, int n) {
  const QString t = QString::fromUtf8(texto);
  return t + Blanks(n - int(t.size()));
}

inline void ExpectReturnAmounts400(const TfvlTitulo& t) {
  EXPECT_EQ(t.ValorDocumento, Currency::FromCents(123456));
  EXPECT_EQ(t.ValorDespesaCobranca, Currency::FromCents(250));
  EXPECT_EQ(t.ValorIOF, Currency::FromCents(10));
  EXPECT_EQ(t.ValorAbatimento, Currency::FromCents(334));
  EXPECT_EQ(t.ValorDesconto, Currency::FromCents(150));
  EXPECT_EQ(t.ValorMoraJuros, Currency::FromCents(41));
  EXPECT_EQ(t.ValorOutrosCreditos, Currency::FromCents(123));
  EXPECT_EQ(t.DataCredito, EncodeDate(2026, 12, 16));
  EXPECT_EQ(t.Sacado.Nome, Padded("JOSE DA CONCEICAO ACOUGUE", 30));
}

// Runs `acao`, which must raise an Exception with `mensagem`.
template <class Acao>
void ExpectError(Acao&& acao, const char* mensagem) {
  try {
    acao();
    ADD_FAILURE() << mensagem;
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, QString::fromUtf8(mensagem));
  }
}

struct Expected {
  int linha;
  int inicio;
  QString valor;
};

inline void ExpectFields(const TStringList& linhas, const std::vector<Expected>& campos,
                         const std::vector<int>& inteiras, int tamanho) {
  std::vector<QByteArray> textos;
  std::vector<Position> posicoes;
  textos.reserve(campos.size());
  for (const Expected& c : campos) {
    textos.push_back(c.valor.toUtf8());
    posicoes.push_back({c.linha, c.inicio, textos.back().constData()});
  }
  ExpectPositions(linhas, posicoes, inteiras, tamanho);
}

// The bank's own reader, called directly as the batch would.
inline bool LerRetorno(const QString& banco, TfvlCobranca& c, const TStringList& retorno) {
  BankCall call;
  call.ACobranca = &c;
  const LinhasRetorno linhas(retorno);
  call.Retorno = &linhas;
  DispatchBank(banco, QStringLiteral("LerRetorno"), call, {}, {});
  return call.Booleano;
}

inline void AddTitle(TfvlCobranca& c, const QString& banco, const Properties& proprias) {
  auto t = MakeTitle(banco, CommonParts());
  for (const auto& [caminho, valor] : proprias)
    SetPropriedadeTitulo(*t, QString::fromUtf8(caminho), QString::fromUtf8(valor));
  c.Titulos().Add(*t);
}

// Each return code, read from a one-title return built by `retorno`, is the given member.
template <class Retorno, size_t N>
void ExpectOccurrences(const QString& banco,
                       const std::pair<const char*, TTipoOcorrencia> (&casos)[N], Retorno retorno) {
  for (const auto& [codigo, membro] : casos) {
    TfvlCobranca c;
    ASSERT_TRUE(LerRetorno(banco, c, retorno(codigo)));
    ASSERT_EQ(c.Titulos().Count(), 1);
    EXPECT_EQ(c.Titulos()[0].TipoOcorrencia, membro) << codigo;
  }
}

// The remittance tests write into a directory of their own.
class CnabFiles : public RegisteredBanks {
 protected:
  QByteArray Remittance(TfvlCobranca& c) {
    c.NomeArquivo = QDir(dir.path()).filePath(QStringLiteral("remessa.txt"));
    EXPECT_TRUE(c.GerarRemessa());
    return ReadFile(c.NomeArquivo);
  }

  static TStringList Lines(const QByteArray& bytes) {
    TStringList linhas;
    linhas.SetText(QString::fromLatin1(bytes));
    return linhas;
  }

  // The batch `c`, a plain title and one with `propriedades`, is refused with `mensagem`, and
  // the file already there keeps its bytes.
  void ExpectRemittanceRefused(TfvlCobranca& c, const QString& banco,
                               const Properties& propriedades, const char* mensagem) {
    c.NomeArquivo = WriteFile(dir, "existente.txt", "anterior");
    AddTitle(c, banco, {});
    AddTitle(c, banco, propriedades);
    ExpectError([&] { c.GerarRemessa(); }, mensagem);
    EXPECT_EQ(ReadFile(c.NomeArquivo), QByteArray("anterior"));
  }

  QTemporaryDir dir;
};

}  // namespace bankslip::tests
