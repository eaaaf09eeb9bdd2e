#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// The host's freight-bill list form as the freight-bill entry points see it. The form and its
// components belong to the host (its own copy of the platform layers), so the plug-in reaches
// them only through these virtual operations, never through the host's class layouts.
class TF_Fretes_CTRC {
 public:
  virtual ~TF_Fretes_CTRC() = default;

  // DBGrid1's list of selected rows (bookmarks into Q_Fretes), in selection order.
  virtual int SelectedCount() const = 0;
  // Moves Q_Fretes to the selected row `index` (0-based).
  virtual void GotoSelected(int index) = 0;
  // A field of Q_Fretes' current row; an invalid QVariant for null. Raises for a missing field.
  virtual QVariant FieldValue(const QString& fieldName) const = 0;
  // Q_PropriedadeRural reopened with PROPRIEDADE = `propriedade`: its first row by column
  // (PROPRIEDADE, CIDADE, UF, CPF, INSCRICAO); empty when there is none.
  virtual QVariantMap PropriedadeRural(const QVariant& propriedade) = 0;
  // Reopens Q_Fretes with the form's state, company and date filters.
  virtual void ReabreListaFretes() = 0;
};
