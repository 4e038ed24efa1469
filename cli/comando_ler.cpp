/*
 * Loads invoice files one at a time into a single component and prints on stdout what was read, as
 * JSON or as XML text. Each file's output is built whole in one string before it is written, so a
 * file that fails to load adds nothing to stdout. A failure sets the exit status to 1 and the loop
 * goes on with the next file.
 */
#include "cli/comando_ler.h"

#include <cstdio>
#include <exception>
#include <string>
#include <system_error>
#include <vector>

#include "cli/ajuda.h"
#include "nfe/base/mensagens_sistema.h"
#include "cli/opcoes.h"
#include "nfe/base/escape_controles.h"
#include "nfe/json/json_modelo.h"
#include "nfe/notas/componente_nfe.h"

namespace {

int UsoLer() { return cli::ErroDeUso(cli::Comando::Ler); }

// Written by length, so a percent sign or a zero byte in the text goes out as it is.
void Escrever(const std::string& texto) { std::fwrite(texto.data(), 1, texto.size(), stdout); }

}  // namespace

int ComandoLer(int argc, char** argv) {
  bool xml = false;
  std::vector<std::string> arquivos;
  cli::LeitorDeOpcoes leitor("ler");
  leitor.Sinal("--xml", xml);
  leitor.Argumentos([&arquivos](const std::string& arquivo) {
    arquivos.push_back(arquivo);
    return std::string();
  });
  if (!leitor.Ler(argc, argv)) return UsoLer();
  if (arquivos.empty()) {
    leitor.Falhar("falta o ARQUIVO");
    return UsoLer();
  }

  int status = 0;
  nfe::TVexaNFe vexa;
  std::string saida;  // reused across files
  for (const std::string& nomeDoArquivo : arquivos) {
    const char* arquivo = nomeDoArquivo.c_str();
    // A name that holds a line break says so, and no more lines.
    const std::string nome = nfe::EscaparControles(nomeDoArquivo);
    // One file at a time, as the archive imports them: the list holds only its invoices.
    vexa.Notas.Clear();
    try {
      if (!vexa.Notas.CarregarDeArquivo(arquivo)) {
        std::fprintf(stderr, "%s: nenhuma NF-e no arquivo\n", nome.c_str());
        status = 1;
        continue;
      }
    } catch (const std::system_error& e) {
      // A system_error is also a std::exception, so its handler must stay first or the system's
      // message would give way to e.what().
      std::fprintf(stderr, "%s: %s\n", nome.c_str(), nfe::MensagemDoSistema(e.code()).c_str());
      status = 1;
      continue;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s: %s\n", nome.c_str(), nfe::EscaparControles(e.what()).c_str());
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
        // The comma precedes every invoice but the first, so two invoices give [a,b] and one gives
        // [a].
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
