#pragma once

// Helpers of the remittance and return tests: position tables checked against written lines,
// return lines laid out field by field, and a batch of titles with a common beneficiary and
// payer.

#include "TestTitulos.h"

#include "bankslip/Cobranca.h"
#include "bankslip/fvlBancoRegistry.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <algorithm>
#include <map>
#include <vector>

namespace bankslip::testes {

// A field of a record: line (from 0), first position (from 1), the expected text.
struct Posicao {
  int linha;
  int inicio;
  const char* valor;
};

// Checks every field; with `inteiras`, the fields given for a line must also cover it from
// the first to the last position without gap or overlap, so nothing in it goes unchecked.
inline void ConferirPosicoes(const TStringList& linhas, const std::vector<Posicao>& campos,
                             const std::vector<int>& inteiras, int tamanho) {
  std::map<int, std::vector<std::pair<int, int>>> cobertura;
  for (const Posicao& c : campos) {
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

// A return line of `tamanho` blanks with the given fields laid in.
inline QString Linha(int tamanho, std::initializer_list<std::pair<int, const char*>> campos) {
  QString linha(tamanho, QLatin1Char(' '));
  for (const auto& [inicio, valor] : campos) {
    const QString v = QString::fromUtf8(valor);
    linha.replace(inicio - 1, v.size(), v);
  }
  return linha.left(tamanho);
}

// The lines as the bank's file holds them: CR LF after each, Windows-1252.
inline QByteArray Bytes(const TStringList& linhas) {
  QByteArray bytes;
  for (const QString& l : linhas) {
    bytes += l.toLatin1();
    bytes += "\r\n";
  }
  return bytes;
}

inline QString Gravar(const QTemporaryDir& dir, const char* nome, const QByteArray& bytes) {
  const QString caminho = QDir(dir.path()).filePath(QString::fromUtf8(nome));
  QFile f(caminho);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  return caminho;
}

inline QByteArray Ler(const QString& caminho) {
  QFile f(caminho);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Beneficiary and payer shared by the remittance batches: a company sending to a person.
inline const Propriedades& PartesComuns() {
  static const Propriedades kPartes = {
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
      {"Sacado.Endereco.CEP", "8801"},
      {"Sacado.Endereco.Cidade", "Florianópolis"},
      {"Sacado.Endereco.Estado", "SC"},
      {"SeuNumero", "PED-0001"},
      {"NumeroDocumento", "NF000123"},
      {"DataDocumento", "2026-12-01"},
  };
  return kPartes;
}

inline QString B(int n) {
  return QString(n, QLatin1Char(' '));
}
inline QString Zs(int n) {
  return QString(n, QLatin1Char('0'));
}
// Text followed by blanks up to n characters.
inline QString P(const char* texto, int n) {
  const QString t = QString::fromUtf8(texto);
  return t + B(n - int(t.size()));
}

struct Esperado {
  int linha;
  int inicio;
  QString valor;
};

inline void Conferir(const TStringList& linhas, const std::vector<Esperado>& campos,
                     const std::vector<int>& inteiras, int tamanho) {
  std::vector<QByteArray> textos;
  std::vector<Posicao> posicoes;
  textos.reserve(campos.size());
  for (const Esperado& c : campos) {
    textos.push_back(c.valor.toUtf8());
    posicoes.push_back({c.linha, c.inicio, textos.back().constData()});
  }
  ConferirPosicoes(linhas, posicoes, inteiras, tamanho);
}

// The bank's own reader, called directly as the batch would.
inline bool LerRetorno(const QString& banco, TfvlCobranca& c, const TStringList& retorno) {
  BankCall call;
  call.ACobranca = &c;
  TStringList copia = retorno;
  call.Retorno = &copia;
  DispatchBank(banco, QStringLiteral("LerRetorno"), call, {}, {});
  return call.Booleano;
}

inline void Adicionar(TfvlCobranca& c, const QString& banco, const Propriedades& proprias) {
  auto t = Titulo(banco, PartesComuns());
  for (const auto& [caminho, valor] : proprias)
    SetPropriedadeTitulo(*t, QString::fromUtf8(caminho), QString::fromUtf8(valor));
  c.Titulos().Add(*t);
}

}  // namespace bankslip::testes
