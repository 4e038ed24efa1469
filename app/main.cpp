// The archive window's entry point.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QUELTRA"));
  // The archive window is not built yet; say so instead of opening an empty frame.
  QMessageBox::information(nullptr, QStringLiteral("QUELTRA"),
                           QStringLiteral("A janela do arquivo ainda não foi construída."));
  return 0;
}
