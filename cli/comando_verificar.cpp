#include "cli/comando_verificar.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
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
#include "assinatura/texto_verificacao.h"
#include "nfe/base/arquivo_texto.h"
#include "nfe/base/plataforma.h"

namespace {

struct OpcoesVerificar : cli::NotasPedidas {
  std::optional<std::string> autoridades;
};

// Returns false on a usage error, which it has already named.
bool LerOpcoes(int argc, char** argv, OpcoesVerificar& opcoes) {
  cli::ArgumentosDeNotas argumentos("verificar", argc, argv);
  for (int i = 0; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--ac") {
      if (!argumentos.Valor(i, opcoes.autoridades)) return false;
    } else if (!argumentos.Nota(i, opcoes)) {
      return false;
    }
  }
  return argumentos.UmaFonte(opcoes);
}

// Checks one input's bytes and writes its lines; false when it failed or holds an
// invalid signature. The messages name the input as nome.
bool Verificar(const std::string& nome, std::string_view xml, const assinatura::Autoridades* autoridades) {
  try {
    const assinatura::ResultadosDocumento resultados = assinatura::VerificarDocumento(xml, autoridades);
    if (resultados.empty()) {
      std::fprintf(stderr, "%s: nenhuma NF-e\n", nome.c_str());
      return false;
    }
    bool todasBoas = true;
    for (const assinatura::ResultadoNFe& resultado : resultados) {
      std::fputs(assinatura::TextoDaVerificacao(resultado).c_str(), stdout);
      if (assinatura::AlgumaInvalida(resultado)) todasBoas = false;
    }
    std::fflush(stdout);
    return todasBoas;
  } catch (const std::exception& erro) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", nome.c_str(), erro.what());
    return false;
  }
}

bool VerificarArquivo(const std::string& arquivo, const assinatura::Autoridades* autoridades) {
  auto falhou = [&arquivo] {
    const std::error_code erro(errno, std::generic_category());
    std::fprintf(stderr, "%s: %s\n", arquivo.c_str(), nfe::MensagemDoSistema(erro).c_str());
    return false;
  };
  // The size first: a folder opens as a stream and fails only here, with its reason.
  std::ifstream fluxo(nfe::CaminhoDoTexto(arquivo), std::ios::binary);
  if (!fluxo) return falhou();
  fluxo.seekg(0, std::ios::end);
  const std::streamoff tamanho = fluxo.tellg();
  if (tamanho < 0) return falhou();
  fluxo.seekg(0, std::ios::beg);
  const std::string bytes = nfe::LerTextoDoFluxo(fluxo, static_cast<std::size_t>(tamanho));
  if (bytes.size() != static_cast<std::size_t>(tamanho)) return falhou();
  return Verificar(arquivo, bytes, autoridades);
}

std::string PastaDoExecutavel() { return nfe::TextoDoCaminho(nfe::PastaDoExecutavel()); }

// The stored rows, each read when it is checked, so memory holds one invoice at a time.
int VerificarDoArquivo(const OpcoesVerificar& opcoes, const assinatura::Autoridades* autoridades) {
  const QString nome = QStringLiteral("queltra-cli-verificar");
  int status = cli::kSucesso;
  try {
    QSqlDatabase db = archive::ConectarArquivo(archive::CarregarConfiguracao(PastaDoExecutavel()), nome);
    auto verificarLinha = [&](const std::string& rotulo, std::int64_t codXML) {
      const std::optional<QByteArray> xml = archive::LerXML(db, codXML);
      if (!xml) {
        std::fprintf(stderr, "%s: linha apagada do arquivo\n", rotulo.c_str());
        status = cli::kFalhaEmEntrada;
        return;
      }
      const std::string_view bytes(xml->constData(), static_cast<std::size_t>(xml->size()));
      if (!Verificar(rotulo, bytes, autoridades)) status = cli::kFalhaEmEntrada;
    };
    for (const std::string& chave : opcoes.chaves) {
      if (const auto codXML = cli::LinhaDaChave(db, chave)) {
        verificarLinha(chave, *codXML);
      } else {
        std::fprintf(stderr, "%s: chave não encontrada no arquivo\n", chave.c_str());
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
    std::fprintf(stderr, "%s\n", erro.what());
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

  std::optional<assinatura::Autoridades> autoridades;
  if (opcoes.autoridades) {
    try {
      autoridades = assinatura::Autoridades::DaPasta(nfe::CaminhoDoTexto(*opcoes.autoridades));
    } catch (const assinatura::ErroAutoridades& erro) {
      std::fprintf(stderr, "queltra-cli: verificar: %s\n", erro.what());
      return cli::kFalhaEmEntrada;
    }
  }
  const assinatura::Autoridades* confiaveis = autoridades ? &*autoridades : nullptr;

  if (opcoes.arquivos.empty()) return VerificarDoArquivo(opcoes, confiaveis);
  int status = cli::kSucesso;
  for (const std::string& arquivo : opcoes.arquivos)
    if (!VerificarArquivo(arquivo, confiaveis)) status = cli::kFalhaEmEntrada;
  return status;
}
