/*
 * Imports the invoice files of one folder into the archive and prints the outcome. The arguments
 * are read first, then the folder is listed, and only then is the connection opened, so a usage
 * error or a bad folder costs no connection. The listed files go to the importer under the
 * connection's name, while the listing's own problems wait to be printed and counted with the
 * importer's failures. Progress and error lines go to stderr; stdout gets the final line of
 * counts.
 */
#include <cstdio>
#include <string>

#include "cli/ajuda.h"
#include "archive/conexao.h"
#include "archive/configuracao.h"
#include "archive/importador.h"
#include "archive/listagem.h"
#include "cli/comandos_arquivo.h"
#include "cli/opcoes.h"
#include "cli/texto_do_erro.h"
#include "nfe/base/escape_controles.h"
#include "nfe/base/plataforma.h"

namespace {

std::string PastaDoExecutavel() { return nfe::TextoDoCaminho(nfe::PastaDoExecutavel()); }

// A bar redrawn in place on a terminal; in a log, one line per thousand files.
class Progresso {
 public:
  // Looks at stderr, where the progress is written, so redirecting stdout alone keeps the bar.
  Progresso() : terminal_(nfe::EhTerminal(stderr)) {}
  void operator()(int feitos, int total) {
    if (terminal_) {
      const int largura = 40;
      // Whole cells, rounded down: 50 files of 200 give 50 * 40 / 200 = 10 of the 40. A total of
      // zero fills the bar instead of dividing by zero.
      const int cheio = total > 0 ? feitos * largura / total : largura;
      // Redraws only when another cell fills: with 4000 files, once per 100. The last call always
      // passes, since it writes the final count and closes the line.
      if (cheio == ultimo_ && feitos != total) return;
      ultimo_ = cheio;
      std::fprintf(
          stderr, "\r[%s%s] %d/%d", std::string(static_cast<std::size_t>(cheio), '#').c_str(),
          std::string(static_cast<std::size_t>(largura - cheio), ' ').c_str(), feitos, total);
      if (feitos == total) std::fputc('\n', stderr);
    } else if (feitos % 1000 == 0 || feitos == total) {
      std::fprintf(stderr, "%d/%d arquivos\n", feitos, total);
    }
  }

 private:
  bool terminal_;
  // No bar has -1 cells, so the first call always draws, even with none filled.
  int ultimo_ = -1;
};

int Uso() { return cli::ErroDeUso(cli::Comando::Importar); }

}  // namespace

int ComandoImportar(int argc, char** argv) {
  std::string pasta;
  bool subpastas = false;
  archive::OpcoesImportacao opcoes;
  opcoes.modo = archive::ModoFalha::Continuar;
  bool pararNoErro = false;
  cli::LeitorDeOpcoes leitor("importar");
  leitor.Sinal("--subpastas", subpastas);
  leitor.Sinal("--parar-no-erro", pararNoErro);
  // The returned text is the complaint, and an empty one accepts the argument. An empty pasta also
  // stands for "not given yet", which is why an empty argument is refused: it would otherwise go
  // unnoticed here.
  leitor.Argumentos([&pasta](const std::string& argumento) {
    if (!pasta.empty()) return "argumento a mais: " + nfe::EscaparControles(argumento) + " (uma pasta só)";
    if (argumento.empty()) return std::string("a pasta não pode ser um texto vazio");
    pasta = argumento;
    return std::string();
  });
  if (!leitor.Ler(argc, argv)) return Uso();
  if (pasta.empty()) {
    leitor.Falhar("falta a PASTA");
    return Uso();
  }
  if (pararNoErro) opcoes.modo = archive::ModoFalha::PararNaPrimeira;

  // A folder that is not there is not an empty one: said before any connection.
  const archive::Listagem listagem = archive::ListarArquivos(pasta, subpastas);
  if (listagem.pastaInvalida) {
    // front() relies on a listing marked invalid carrying at least one problem.
    const archive::ProblemaListagem& problema = listagem.problemas.front();
    std::fprintf(stderr, "queltra-cli: importar: %s: %s\n", nfe::EscaparControles(problema.caminho).c_str(),
                 problema.motivo.c_str());
    return cli::kFalhaEmEntrada;
  }

  const QString nome = QStringLiteral("queltra-cli-importar");
  archive::ResultadoImportacao resultado;
  try {
    const archive::ConfiguracaoBanco config = archive::CarregarConfiguracao(PastaDoExecutavel());
    archive::ConectarArquivo(config, nome);
    Progresso progresso;
    // The callback holds a reference to progresso, which dies with this try block although opcoes
    // lives on, so it may be called only during the import below.
    opcoes.progresso = [&progresso](int feitos, int total) { progresso(feitos, total); };
    resultado = archive::Importar(nome, listagem.arquivos, opcoes);
  } catch (const archive::ErroConexao& erro) {
    std::fprintf(stderr, "%s (%s)\n", erro.what(), erro.Detalhe().c_str());
    return cli::kFalhaEmEntrada;
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "%s\n", cli::TextoDoErro(erro).c_str());
    archive::FecharConexao(nome);
    return cli::kFalhaEmEntrada;
  }
  archive::FecharConexao(nome);
  // What the listing could not take (a sub-folder it could not read, a FIFO under an
  // invoice's name) counts as an error, as a file that fails does.
  for (const archive::ProblemaListagem& problema : listagem.problemas) {
    std::fprintf(stderr, "erro: %s: %s\n", nfe::EscaparControles(problema.caminho).c_str(),
                 problema.motivo.c_str());
  }
  for (const archive::FalhaImportacao& falha : resultado.falhas) {
    std::fprintf(stderr, "erro: %s: %s\n", nfe::EscaparControles(falha.arquivo).c_str(),
                 nfe::EscaparControles(falha.motivo).c_str());
  }
  if (!resultado.conexaoPerdida.empty()) {
    // The files after this point were not examined; running the same command again
    // stores them, and what is stored already is skipped.
    std::fprintf(stderr, "queltra-cli: %s\n", resultado.conexaoPerdida.c_str());
  }
  // The error count joins both sources: two files that failed and one unreadable sub-folder print
  // as 3.
  std::printf("%s, %d já existentes, %zu com erro%s\n", archive::ResumoImportados(resultado).c_str(),
              resultado.jaExistentes, resultado.falhas.size() + listagem.problemas.size(),
              resultado.conexaoPerdida.empty() ? "" : ", importação interrompida");
  return resultado.Sucesso() && listagem.problemas.empty() ? cli::kSucesso : cli::kFalhaEmEntrada;
}
