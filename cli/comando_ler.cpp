#include "cli/comando_ler.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/ajuda.h"
#include "nfe/base/mensagens_sistema.h"
#include "nfe/json/json_modelo.h"
#include "nfe/notas/componente_nfe.h"

namespace {

int UsoLer() { return cli::ErroDeUso(cli::Comando::Ler); }

void Escrever(const std::string& texto) { std::fwrite(texto.data(), 1, texto.size(), stdout); }

}  // namespace

int ComandoLer(int argc, char** argv) {
  bool xml = false;
  std::vector<const char*> arquivos;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    if (argumento == "--xml") {
      xml = true;
    } else if (argumento.starts_with("--")) {
      std::fprintf(stderr, "queltra-cli: ler: opção desconhecida: %s\n", argv[i]);
      return UsoLer();
    } else {
      arquivos.push_back(argv[i]);
    }
  }
  if (arquivos.empty()) return UsoLer();

  int status = 0;
  nfe::TVexaNFe vexa;
  std::string saida;  // reused across files
  for (const char* arquivo : arquivos) {
    // One file at a time, as the archive imports them: the list holds only its invoices.
    vexa.Notas.Clear();
    try {
      if (!vexa.Notas.CarregarDeArquivo(arquivo)) {
        std::fprintf(stderr, "%s: nenhuma NF-e no arquivo\n", arquivo);
        status = 1;
        continue;
      }
    } catch (const std::system_error& e) {
      std::fprintf(stderr, "%s: %s\n", arquivo, nfe::MensagemDoSistema(e.code()).c_str());
      status = 1;
      continue;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", arquivo, e.what());
      status = 1;
      continue;
    }

    saida.clear();
    if (xml) {
      for (int i = 0; i < vexa.Notas.Count(); ++i) {
        saida += vexa.Notas.Items(i).TextoXML();
        saida += '\n';
      }
    } else {
      saida += '[';
      for (int i = 0; i < vexa.Notas.Count(); ++i) {
        if (i > 0) saida += ',';
        nfe::ModeloParaJson(vexa.Notas.Items(i).NFe, saida);
      }
      saida += "]\n";
    }
    Escrever(saida);
  }
  std::fflush(stdout);
  return status;
}
