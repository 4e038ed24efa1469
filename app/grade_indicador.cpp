/*
 * Marks the grid's current row in the vertical header and draws lines between columns.
 * LigarIndicador puts a proxy between model and view; a change of current row reaches
 * DefinirLinhaAtual, which stores the row and emits headerDataChanged, and the view then asks
 * headerData for the triangle again.
 */
#include "app/grade_indicador.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QTableView>

namespace app {

QVariant ModeloIndicador::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
    return section == linhaAtual_ ? QStringLiteral("\u25B6") : QString();
  }
  return QIdentityProxyModel::headerData(section, orientation, role);
}

void ModeloIndicador::DefinirLinhaAtual(int linha) {
  const int anterior = linhaAtual_;
  linhaAtual_ = linha;
  // The row is stored before the signals, since a view may call headerData at once. Moving from
  // row 2 to 5 refreshes just those two headers; -1, or a row that no longer exists, is skipped.
  if (anterior >= 0 && anterior < rowCount()) {
    emit headerDataChanged(Qt::Vertical, anterior, anterior);
  }
  if (linha >= 0 && linha < rowCount()) emit headerDataChanged(Qt::Vertical, linha, linha);
}

void DelegadoLinhasColuna::paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
                                 const QModelIndex& indice) const {
  QStyledItemDelegate::paint(pintor, opcao, indice);
  // The painter is shared with the cells drawn next, so the pen must be put back.
  pintor->save();
  pintor->setPen(opcao.palette.color(QPalette::Mid));
  pintor->drawLine(opcao.rect.topRight(), opcao.rect.bottomRight());
  pintor->restore();
}

void LigarIndicador(QTableView* grade, QAbstractItemModel* modelo) {
  auto* indicador = new ModeloIndicador(grade);
  indicador->setSourceModel(modelo);
  grade->setModel(indicador);
  // setModel gives the view a new selection model, so this connection has to come after it.
  QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, indicador,
                   [indicador](const QModelIndex& atual) {
                     indicador->DefinirLinhaAtual(atual.isValid() ? atual.row() : -1);
                   });
  // A fresh result stands on its first row, as a reopened query does.
  QObject::connect(indicador, &QAbstractItemModel::modelReset, grade, [grade, indicador] {
    // A reset clears the selection model without currentRowChanged, so the marker is cleared by
    // hand. An empty result leaves it at -1.
    indicador->DefinirLinhaAtual(-1);
    if (indicador->rowCount() > 0) grade->setCurrentIndex(indicador->index(0, 0));
  });
}

}  // namespace app
