// The grid's look around the archive's model: a row indicator (a narrow column that
// marks the current row with a triangle, no row numbers) and column lines without row
// lines.
#pragma once

#include <QIdentityProxyModel>
#include <QStyledItemDelegate>

class QTableView;

namespace app {

// Passes the source model through (lazy paging included) and replaces the row headers
// by the indicator.
class ModeloIndicador final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  void DefinirLinhaAtual(int linha);

 private:
  int linhaAtual_ = -1;
};

// Draws each cell as usual plus a line on its right edge.
class DelegadoLinhasColuna final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
             const QModelIndex& indice) const override;
};

// Puts `modelo` into `grade` behind a ModeloIndicador that follows the current row.
void LigarIndicador(QTableView* grade, QAbstractItemModel* modelo);

}  // namespace app
