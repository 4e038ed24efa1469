// The archive program: one window over the invoice archive.
#include <QApplication>
#include <QStandardPaths>
#include <cstdio>
#include <string_view>
#include <utility>

#include "app/janela_principal.h"
#include "danfe/retrato/layout_retrato.h"

namespace {

// Asked from a terminal (or by a menu's check), help and version answer there and end:
// no window opens, so neither needs a display nor the archive's configuration.
// Returns true when one of them was asked for and answered.
bool ResponderNoTerminal(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    if (argumento == "--") return false;
    if (argumento == "-h" || argumento == "--help") {
      std::fputs(
          "uso: queltra [--help | --version] [OPÇÕES DO QT]\n\n"
          "Abre a janela do arquivo de NF-e: busca as notas guardadas no MySQL/MariaDB,\n"
          "importa pastas de XML, mostra e imprime DANFEs, exporta XML e confere assinaturas.\n"
          "Lê sys.txt, banco.txt e queltra.ini da pasta do programa ou de $QUELTRA_BKP (~/bkp/).\n\n"
          "  -h, --help   mostra esta ajuda\n"
          "  --version    mostra a versão\n"
          "Os outros argumentos são os do Qt (-platform, -style, -display...).\n"
          "Manual: man queltra\n",
          stdout);
      return true;
    }
    if (argumento == "--version") {
      std::printf("queltra %s\n", QUELTRA_VERSAO);
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (ResponderNoTerminal(argc, argv)) return 0;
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
