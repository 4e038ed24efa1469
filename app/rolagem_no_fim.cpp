/*
 * Filters the grid's wheel and key events and, when a downward one finds the scroll bar already at
 * its end, has the model fetch its next rows.
 */
#include "app/rolagem_no_fim.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace app {

RolagemNoFim::RolagemNoFim(QAbstractItemView* grade) : QObject(grade), grade_(grade) {
  grade->installEventFilter(this);
  grade->viewport()->installEventFilter(this);
}

bool RolagemNoFim::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::Wheel && objeto == grade_->viewport()) {
    if (static_cast<QWheelEvent*>(evento)->angleDelta().y() < 0) PedirMais();
  } else if (evento->type() == QEvent::KeyPress && objeto == grade_) {
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_Down || tecla == Qt::Key_PageDown || tecla == Qt::Key_End) PedirMais();
  }
  return false;  // the view still scrolls as usual
}

void RolagemNoFim::PedirMais() {
  QAbstractItemModel* modelo = grade_->model();
  const QScrollBar* barra = grade_->verticalScrollBar();
  // The filter runs before the view scrolls: at 38 of 40 nothing is asked here, at 40 of 40 it is.
  // Rows that all fit give 0 of 0, which counts as the end.
  if (modelo == nullptr || barra->value() < barra->maximum()) return;
  if (modelo->canFetchMore({})) modelo->fetchMore({});
}

}  // namespace app
