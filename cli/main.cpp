// queltra-cli: the archive's operations without a window, for scripts and tests.
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

#include "cli/comando_danfe.h"
#include "cli/comando_ler.h"
#include "cli/comandos_arquivo.h"

namespace {

// Qt's own warnings (a driver freeing a statement of a lost connection, a runtime
// folder the environment does not name) are not this program's to say: it prints its
// own messages, and the archive's, which come in their own category.
void SoMensagensProprias(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  const bool propria = contexto.category != nullptr && std::strncmp(contexto.category, "queltra", 7) == 0;
  if (!propria && tipo != QtFatalMsg) return;
  std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

int Uso() {
  std::fputs(
      "uso: queltra-cli COMANDO [ARGUMENTOS]\n"
      "  ler [--xml] ARQUIVO...\n"
      "  importar PASTA [--subpastas] [--parar-no-erro]\n"
      "  buscar TEXTO [--pagina N] | buscar --todas [--pagina N]\n"
      "  danfe (ARQUIVO... | --chave CHAVE... | --busca TEXTO) --pdf PASTA [opções]\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(SoMensagensProprias);
  if (argc < 2) return Uso();
  const char* comando = argv[1];
  if (std::strcmp(comando, "ler") == 0) return ComandoLer(argc - 2, argv + 2);
  if (std::strcmp(comando, "importar") == 0) return ComandoImportar(argc - 2, argv + 2);
  if (std::strcmp(comando, "buscar") == 0) return ComandoBuscar(argc - 2, argv + 2);
  if (std::strcmp(comando, "danfe") == 0) return ComandoDanfe(argc - 2, argv + 2);
  std::fprintf(stderr, "queltra-cli: comando desconhecido: %s\n", comando);
  return Uso();
}
