// Asks the grid's model for more rows when the user scrolls on at the end of the rows
// shown. The view itself asks only when the scroll bar moves onto its end, so after a
// next page failed (the server was away) a wheel turn or a key at the bottom would
// otherwise never try again.
#pragma once

#include <QObject>

class QAbstractItemView;

namespace app {

class RolagemNoFim final : public QObject {
 public:
  // Watches `grade` (and its viewport); owned by it.
  explicit RolagemNoFim(QAbstractItemView* grade);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void PedirMais();

  QAbstractItemView* grade_;
};

}  // namespace app
