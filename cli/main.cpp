// queltra-cli: the archive's operations without a window, for scripts and tests.
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

#include <string_view>

#include "cli/ajuda.h"
#include "cli/comando_danfe.h"
#include "cli/comando_ler.h"
#include "cli/comando_verificar.h"
#include "cli/comandos_arquivo.h"
#include "nfe/base/escape_controles.h"

namespace {

// Qt's own warnings (a driver freeing a statement of a lost connection, a runtime
// folder the environment does not name) are not this program's to say: it prints its
// own messages, and the archive's, which come in their own category.
void SoMensagensProprias(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  const bool propria = contexto.category != nullptr && std::strncmp(contexto.category, "queltra", 7) == 0;
  if (!propria && tipo != QtFatalMsg) return;
  std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(SoMensagensProprias);
  using cli::Comando;
  if (argc < 2) return cli::ErroDeUso(Comando::Geral);
  const std::string_view comando = argv[1];
  if (comando == "-h" || comando == "--help") return cli::MostrarAjuda(Comando::Geral);
  if (comando == "--version") return cli::MostrarVersao();
  struct Entrada {
    std::string_view nome;
    Comando comando;
    int (*executar)(int, char**);
  };
  static constexpr Entrada kComandos[] = {{"ler", Comando::Ler, ComandoLer},
                                          {"importar", Comando::Importar, ComandoImportar},
                                          {"buscar", Comando::Buscar, ComandoBuscar},
                                          {"danfe", Comando::Danfe, ComandoDanfe},
                                          {"verificar", Comando::Verificar, ComandoVerificar},
                                          {"exportar", Comando::Exportar, ComandoExportar}};
  for (const Entrada& entrada : kComandos) {
    if (entrada.nome != comando) continue;
    if (cli::PedeAjuda(argc - 2, argv + 2)) return cli::MostrarAjuda(entrada.comando);
    return entrada.executar(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "queltra-cli: comando desconhecido: %s\n", nfe::EscaparControles(argv[1]).c_str());
  return cli::ErroDeUso(Comando::Geral);
}
