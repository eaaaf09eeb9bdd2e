#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

// Dataset columns of the bank-slip datasets and the fields of the bank-slip web API.

enum class TJSONTipoCampo {
  tpString,
  tpNumeric,
  tpInteger,
  tpBoolean,
  tpDate,
  tpDateTime,
  tpMoney
};

class TDeDadosParaJSON {
 public:
  TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                   TJSONTipoCampo ATipoDoCampoJSon)
      : NomeColunaDataSet(ANomeColunaDataSet),
        NomeColunaAPI(ANomeColunaAPI),
        TipoDoCampoJSON(ATipoDoCampoJSon) {}

  QString NomeColunaDataSet;
  QString NomeColunaAPI;
  TJSONTipoCampo TipoDoCampoJSON;
};

// An unsorted list of keys, each carrying its entry; keys may repeat (and be empty).
class TListaCampos {
 public:
  void Add(const QString& chave, std::unique_ptr<TDeDadosParaJSON> entrada) {
    m_itens.emplace_back(chave, std::move(entrada));
  }
  int Count() const { return int(m_itens.size()); }
  const QString& Strings(int i) const { return m_itens.at(size_t(i)).first; }
  const TDeDadosParaJSON& Objects(int i) const { return *m_itens.at(size_t(i)).second; }
  int IndexOf(const QString& chave) const;  // first match, -1 when absent

 private:
  std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_itens;
};

// Built by InicializarCamposJSON at load, freed by FinalizarCamposJSON at unload (then null).
extern std::unique_ptr<TListaCampos> ListaCamposBoleto;
extern std::unique_ptr<TListaCampos> ListaCamposImpressao;
extern std::unique_ptr<TListaCampos> ListaCamposCedente;
extern std::unique_ptr<TListaCampos> ListaCamposConta;
extern std::unique_ptr<TListaCampos> ListaCamposConvenio;

// A second call before FinalizarCamposJSON does nothing.
void InicializarCamposJSON();
void FinalizarCamposJSON();
// Frees a list with its entries and clears its global; a cleared list is left alone.
void LiberarListaCampos(std::unique_ptr<TListaCampos>& lista);
