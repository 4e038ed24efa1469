/*
 * Checks the XML signatures of invoices taken from files or from the archive's rows. Both sources
 * are reduced to a name and a run of bytes and meet in Verificar, which prints the results on
 * stdout, the problems on stderr, and answers with one bool. The authorities are loaded once,
 * before any input is opened, and shared by pointer. An input that fails lowers the exit status
 * without stopping those after it, but an exception from the archive itself ends the run.
 */
#include "cli/comando_verificar.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "archive/busca.h"
#include "archive/conexao.h"
#include "archive/configuracao.h"
#include "assinatura/autoridades.h"
#include "assinatura/verificacao.h"
#include "cli/ajuda.h"
#include "cli/argumentos_notas.h"
#include "cli/linhas_do_arquivo.h"
#include "nfe/base/mensagens_sistema.h"
#include "cli/valores_opcoes.h"
#include "cli/texto_do_erro.h"
#include "assinatura/texto_verificacao.h"
#include "nfe/base/erros.h"
#include "nfe/base/escape_controles.h"
#include "nfe/base/plataforma.h"

namespace {

struct OpcoesVerificar : cli::NotasPedidas {
  // Empty when --ac was not given, which is different from a folder that was given and could not
  // be loaded: that ends the command.
  std::optional<std::string> autoridades;
};

// Returns false on a usage error, which it has already named.
bool LerOpcoes(int argc, char** argv, OpcoesVerificar& opcoes) {
  cli::LeitorDeOpcoes leitor("verificar");
  cli::DeclararNotas(leitor, opcoes);
  leitor.Valor("--ac", cli::Texto(opcoes.autoridades));
  // The order matters: the check of the sources needs the options that Ler has just filled in.
  return leitor.Ler(argc, argv) && cli::UmaFonte(leitor, opcoes);
}

// Checks one input's bytes and writes its lines; false when it failed or holds an
// invalid signature. The messages name the input as nome.
bool Verificar(const std::string& nome, std::string_view xml, const assinatura::Autoridades* autoridades) {
  try {
    const assinatura::ResultadosDocumento resultados = assinatura::VerificarDocumento(xml, autoridades);
    if (resultados.empty()) {
      std::fprintf(stderr, "%s: nenhuma NF-e\n", nfe::EscaparControles(nome).c_str());
      return false;
    }
    // An invalid signature does not end the loop: with three invoices and the second one invalid,
    // all three texts are printed and the result is still false.
    bool todasBoas = true;
    for (const assinatura::ResultadoNFe& resultado : resultados) {
      std::fputs(assinatura::TextoDaVerificacao(resultado).c_str(), stdout);
      if (assinatura::AlgumaInvalida(resultado)) todasBoas = false;
    }
    // Flushed per input, so that when stdout and stderr share a log these lines come before the
    // next input's error message.
    std::fflush(stdout);
    return todasBoas;
  } catch (const std::exception& erro) {
    // Lines of this input already written must come out before the error that cut it short.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", nfe::EscaparControles(nome).c_str(), nfe::EscaparControles(erro.what()).c_str());
    return false;
  }
}

bool VerificarArquivo(const std::string& arquivo, const assinatura::Autoridades* autoridades) {
  std::string bytes;
  try {
    bytes = nfe::LerArquivoInteiro(arquivo);
  } catch (const std::system_error& erro) {
    std::fprintf(stderr, "%s: %s\n", nfe::EscaparControles(arquivo).c_str(),
                 nfe::MensagemDoSistema(erro.code()).c_str());
    return false;
  } catch (const nfe::ErroArquivoNaoComum& erro) {
    std::fprintf(stderr, "%s: %s\n", nfe::EscaparControles(arquivo).c_str(), erro.what());
    return false;
  }
  // Verificar only borrows the bytes through a view; they live here until it returns.
  return Verificar(arquivo, bytes, autoridades);
}

std::string PastaDoExecutavel() { return nfe::TextoDoCaminho(nfe::PastaDoExecutavel()); }

// The stored rows, each read when it is checked, so memory holds one invoice at a time.
int VerificarDoArquivo(const OpcoesVerificar& opcoes, const assinatura::Autoridades* autoridades) {
  const QString nome = QStringLiteral("queltra-cli-verificar");
  int status = cli::kSucesso;
  try {
    // The handle is local to the try block, so it is gone before the connection is closed by name
    // further down. Qt expects no handle in use when a connection is removed.
    QSqlDatabase db = archive::ConectarArquivo(archive::CarregarConfiguracao(PastaDoExecutavel()), nome);
    // Reports through status and returns instead of throwing, so one bad row leaves the remaining
    // keys and rows to be checked.
    auto verificarLinha = [&](const std::string& rotulo, std::int64_t codXML) {
      const std::optional<QByteArray> xml = archive::LerXML(db, codXML);
      // A row can be found by its key or by the search and be deleted before its XML is read,
      // since each read happens only when its turn comes.
      if (!xml) {
        std::fprintf(stderr, "%s: linha apagada do arquivo\n", nfe::EscaparControles(rotulo).c_str());
        status = cli::kFalhaEmEntrada;
        return;
      }
      // The view points into xml and takes its length from size(), so xml must stay in scope until
      // Verificar is done.
      const std::string_view bytes(xml->constData(), static_cast<std::size_t>(xml->size()));
      if (!Verificar(rotulo, bytes, autoridades)) status = cli::kFalhaEmEntrada;
    };
    for (const std::string& chave : opcoes.chaves) {
      if (const auto codXML = cli::LinhaDaChave(db, chave)) {
        verificarLinha(chave, *codXML);
      } else {
        std::fprintf(stderr, "%s: chave não encontrada no arquivo\n", nfe::EscaparControles(chave).c_str());
        status = cli::kFalhaEmEntrada;
      }
    }
    if (opcoes.busca) {
      for (const archive::LinhaGrade& linha : cli::LinhasDaBusca(db, QString::fromStdString(*opcoes.busca)))
        verificarLinha(cli::RotuloDaLinha(linha), linha.codXML);
    }
  } catch (const archive::ErroConexao& erro) {
    std::fprintf(stderr, "%s (%s)\n", erro.what(), erro.Detalhe().c_str());
    return cli::kFalhaEmEntrada;
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "%s\n", cli::TextoDoErro(erro).c_str());
    archive::FecharConexao(nome);
    return cli::kFalhaEmEntrada;
  }
  archive::FecharConexao(nome);
  return status;
}

}  // namespace

int ComandoVerificar(int argc, char** argv) {
  OpcoesVerificar opcoes;
  if (!LerOpcoes(argc, argv, opcoes)) return cli::ErroDeUso(cli::Comando::Verificar);

  // Declared outside the if because confiaveis points into it for the rest of the command.
  std::optional<assinatura::Autoridades> autoridades;
  if (opcoes.autoridades) {
    try {
      autoridades = assinatura::Autoridades::DaPasta(nfe::CaminhoDoTexto(*opcoes.autoridades));
    } catch (const assinatura::ErroAutoridades& erro) {
      std::fprintf(stderr, "queltra-cli: verificar: %s\n", nfe::EscaparControles(erro.what()).c_str());
      return cli::kFalhaEmEntrada;
    }
  }
  // Null tells the checks that no authorities were given.
  const assinatura::Autoridades* confiaveis = autoridades ? &*autoridades : nullptr;

  // With files on the command line the database is never opened; without them the work goes to the
  // stored rows.
  if (opcoes.arquivos.empty()) return VerificarDoArquivo(opcoes, confiaveis);
  int status = cli::kSucesso;
  // status is only ever lowered, so a good file after a bad one cannot hide the failure.
  for (const std::string& arquivo : opcoes.arquivos)
    if (!VerificarArquivo(arquivo, confiaveis)) status = cli::kFalhaEmEntrada;
  return status;
}
