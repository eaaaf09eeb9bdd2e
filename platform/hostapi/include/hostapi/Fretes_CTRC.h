#pragma once

#include "hostapi/RDprint.h"

#include <QString>
#include <QVariant>

#include <cstdint>

// The host's freight-bill list form as the freight-bill entry points see it. The form and its
// components belong to the host (its own copy of the platform layers), so the plug-in reaches
// them only through these virtual operations, never through the host's class layouts, and a
// failure inside the host arrives as hostapi::HostError, never as the host's own exception.
namespace hostapi {

// The host list's query: every field the freight-bill layouts print, the issue date without
// its time.
inline constexpr const char* kSqlListaFretes =
    "SELECT F.SEQUENCIAL_FRETE, F.CODIGO_EMPRESA, F.NUMERO_CTRC, F.SITUACAO, "
    "F.CODIGO_NATUREZA_OPERACAO, F.DESCRICAO_NATUREZA, TRUNC(F.DATA_EMISSAO) DATA_EMISSAO, "
    "F.NOME_REMETENTE, F.PROPRIEDADE_RURAL_REMETENTE, F.ID_PROPRIEDADE_REMETENTE, "
    "F.END_REMETENTE, F.CID_REMETENTE, F.UF_REMETENTE, F.CPF_CNPJ_REMETENTE, "
    "F.RG_INSC_REMETENTE, F.NOME_DESTINATARIO, F.PROPRIEDADE_RURAL_DESTINATARIO, "
    "F.ID_PROPRIEDADE_DESTINATARIO, F.ENDERECO_DESTINATARIO, F.END_DESTIN, "
    "F.CIDADE_DESTINATARIO, F.CID_DESTIN, F.UF_DESTINATARIO, F.UF_DESTIN, "
    "F.CPF_CNPJ_DESTINATARIO, F.RG_INSC_DESTINATARIO, F.NOME_CONSIGNATARIO, "
    "F.ENDERECO_CONSIGNATARIO, F.CIDADE_CONSIGNATARIO, F.UF_CONSIGNATARIO, F.QUEMPAGA, "
    "F.PESO_FRETE, F.VALOR_SUBTOTAL, F.VALOR_DESPESAS, F.VALOR_OUTROS, F.VALOR_SEC_CAT, "
    "F.VALOR_PEDAGIO, F.VALOR_TOTAL, F.BASE_CALCULO, F.ALIQUOTA, F.VALOR_ICMS, "
    "F.QTDE_VOLUMES, F.ESPECIE, F.M3_LITROS, F.PESO_FATURA, F.TOTAL_FATURA, "
    "F.NOTA_SAIDA_TRANSPORTADA, F.SEQUENCIAL_NOTA_SAIDA_FRETE, F.OBSERVACAO, "
    "F.RAZAO_SOCIAL_TRANSPORTADORA, F.ENDERECO_TRANSPORTADORA, F.CIDADE_TRANSPORTADORA, "
    "F.CGC_TRANSPORTADORA, F.TELEFONE_TRANSPORTADORA, F.NOME_MOTORISTA, F.CNH_MOTORISTA, "
    "F.RG_MOTORISTA, F.CPF_MOTORISTA, F.FONE_MOTORISTA, F.PLACA, F.PLACA_CARRETA, "
    "F.CIDADE_PLACA "
    "FROM ZELTA_FIS.FRETE_CTRC F "
    "WHERE F.CODIGO_EMPRESA = :Empresa "
    "AND TRUNC(F.DATA_EMISSAO) BETWEEN :Data_Inicial AND :Data_Final "
    "AND F.SITUACAO IN (:Pendentes, :Impressos, :Cancelados) "
    "ORDER BY F.NUMERO_CTRC";

// The host's rural-property query, which the layouts open for a sender or receiver.
inline constexpr const char* kSqlPropriedadeRural =
    "select propriedade, cidade, uf, cpf, inscricao from zelta_fin.propriedade_rural "
    "where id_propriedade = :PROPRIEDADE";

struct __attribute__((visibility("default"))) HostError {
  QString message;
  bool database = false;  // raised by a dataset or the database
};

// A row of the list query, as the grid's selection keeps it.
struct Bookmark {
  std::uint64_t generation = 0;
  std::int64_t id = -1;
};

class Query {
 public:
  virtual void Close() = 0;
  virtual void Open() = 0;
  virtual bool IsEmpty() const = 0;
  virtual void GotoBookmark(const Bookmark& bookmark) = 0;
  virtual void SetParamAsString(const QString& name, const QString& value) = 0;
  virtual void SetParamAsFloat(const QString& name, double value) = 0;
  virtual void SetParamAsDateTime(const QString& name, double value) = 0;
  // Fields of the current row; a missing field raises the dataset's error naming it.
  virtual bool FieldIsNull(const QString& name) const = 0;
  virtual QString FieldAsString(const QString& name) const = 0;  // null: empty
  virtual double FieldAsFloat(const QString& name) const = 0;    // null: 0
  virtual int FieldAsInteger(const QString& name) const = 0;     // null: 0
  // A field found by name once and read by its number after: the number holds while the
  // query keeps its columns (a reopen of the same statement keeps them).
  virtual int FieldNumber(const QString& name) const = 0;  // a missing field raises
  virtual bool FieldIsNullAt(int number) const = 0;
  virtual QString FieldAsStringAt(int number) const = 0;
  virtual double FieldAsFloatAt(int number) const = 0;

 protected:
  ~Query() = default;
};

class MultiSelectGrid {
 public:
  // The selected rows in selection order.
  virtual int SelectedCount() const = 0;
  virtual Bookmark SelectedRow(int index) const = 0;

 protected:
  ~MultiSelectGrid() = default;
};

class CheckBox {
 public:
  virtual bool Checked() const = 0;

 protected:
  ~CheckBox() = default;
};

class LookupComboBox {
 public:
  virtual QVariant KeyValue() const = 0;  // invalid when nothing is chosen

 protected:
  ~LookupComboBox() = default;
};

class DateEdit {
 public:
  virtual double Date() const = 0;  // days since 1899-12-30

 protected:
  ~DateEdit() = default;
};

}  // namespace hostapi

// The components of the host's form that the plug-ins use, by their names on the form.
class TF_Fretes_CTRC {
 public:
  virtual hostapi::Query* Q_Fretes() = 0;
  virtual hostapi::Query* Q_PropriedadeRural() = 0;
  virtual hostapi::MultiSelectGrid* DBGrid1() = 0;
  virtual hostapi::RDprint* RDprint1() = 0;
  virtual hostapi::CheckBox* cbPendentes() = 0;
  virtual hostapi::CheckBox* cbImpressos() = 0;
  virtual hostapi::CheckBox* cbCancelados() = 0;
  virtual hostapi::LookupComboBox* DBLookupComboBox1() = 0;
  virtual hostapi::DateEdit* edtDataInicial() = 0;
  virtual hostapi::DateEdit* edtDataFinal() = 0;

 protected:
  ~TF_Fretes_CTRC() = default;
};
