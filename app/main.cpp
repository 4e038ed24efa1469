// The archive program: one window over the invoice archive.
#include <QApplication>
#include <QStandardPaths>
#include <utility>

#include "app/janela_principal.h"
#include "danfe/retrato/layout_retrato.h"

int main(int argc, char** argv) {
  QApplication aplicacao(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QUELTRA"));
  // Called here, not by a static object: the linker drops what nothing refers to.
  danfe::RegistrarLayoutRetrato();

  app::OpcoesJanela opcoes;
  opcoes.pastaExecutavel = QCoreApplication::applicationDirPath().toStdString();
  opcoes.arquivoExecutavel = QCoreApplication::applicationFilePath();
  // The user's own configuration folder (~/.config/QUELTRA), never beside the program.
  opcoes.arquivoPreferencias =
      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/janela.ini");
  app::TForm1 janela(std::move(opcoes));
  if (janela.FormCreate() == app::TForm1::Inicio::Encerrar) return 0;
  // A connection that cannot be opened is known only after the window shows.
  QObject::connect(&janela, &app::TForm1::encerrar, &aplicacao, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  janela.show();
  return QApplication::exec();
}
