#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "cli/ajuda.h"
#include "archive/busca.h"
#include "archive/conexao.h"
#include "archive/configuracao.h"
#include "archive/selecao_notas.h"
#include "cli/comandos_arquivo.h"
#include "nfe/base/plataforma.h"

namespace {

std::string PastaDoExecutavel() { return nfe::TextoDoCaminho(nfe::PastaDoExecutavel()); }

int Uso() { return cli::ErroDeUso(cli::Comando::Buscar); }

std::string Texto(const QVariant& valor) {
  return valor.isNull() ? std::string() : valor.toString().toStdString();
}

}  // namespace

int ComandoBuscar(int argc, char** argv) {
  archive::Filtro filtro;
  bool temFiltro = false;
  long limite = -1;  // every match
  // Who, when and how much: given any, the rows come from LerPaginaSelecao, with
  // four more columns.
  archive::SelecaoNotas selecao;
  for (int i = 0; i < argc; ++i) {
    const std::string_view opcao = argv[i];
    if (i + 1 < argc && (opcao == "--emitente" || opcao == "--destinatario")) {
      (opcao == "--emitente" ? selecao.emitente : selecao.destinatario) = QString::fromUtf8(argv[++i]);
    } else if (i + 1 < argc && (opcao == "--de" || opcao == "--ate")) {
      if (!((opcao == "--de" ? selecao.de : selecao.ate) = archive::LerData(argv[++i]))) return Uso();
    } else if (i + 1 < argc && (opcao == "--valor-min" || opcao == "--valor-max")) {
      if (!((opcao == "--valor-min" ? selecao.valorMin : selecao.valorMax) = archive::LerValor(argv[++i])))
        return Uso();
    } else if (std::strcmp(argv[i], "--todas") == 0 && !temFiltro) {
      temFiltro = true;
    } else if (std::strcmp(argv[i], "--pagina") == 0 && i + 1 < argc) {
      char* fim = nullptr;
      limite = std::strtol(argv[++i], &fim, 10);
      if (*fim != '\0' || limite < 1) return Uso();
    } else if (!temFiltro) {
      filtro = QString::fromUtf8(argv[i]);
      temFiltro = true;
    } else {
      return Uso();
    }
  }
  const bool porSelecao = selecao.UsaColunasDaNota();
  if (!temFiltro && !porSelecao) return Uso();
  selecao.texto = filtro;

  const QString nome = QStringLiteral("queltra-cli-buscar");
  try {
    QSqlDatabase db =
        archive::ConectarArquivo(archive::CarregarConfiguracao(PastaDoExecutavel()), nome);
    constexpr int kPagina = 1000;
    std::optional<archive::PosicaoGrade> apos;
    long escritas = 0;
    for (;;) {
      const int tamanho =
          limite > 0 ? static_cast<int>(std::min<long>(kPagina, limite - escritas)) : kPagina;
      const archive::PaginaGrade pagina = porSelecao
                                              ? archive::LerPaginaSelecao(db, selecao, apos, tamanho)
                                              : archive::LerPagina(db, filtro, apos, tamanho);
      for (const archive::LinhaGrade& l : pagina.linhas) {
        std::printf("%lld\t%s\t%s\t%s\t%s\t%s", static_cast<long long>(l.codXML),
                    Texto(l.chave).c_str(), Texto(l.uf).c_str(), Texto(l.anoMes).c_str(),
                    Texto(l.cnpj).c_str(), Texto(l.numNota).c_str());
        if (porSelecao) {
          std::printf("\t%s\t%s\t%s\t%s", Texto(l.emitCNPJ).c_str(), Texto(l.destDoc).c_str(),
                      Texto(l.dhEmi).c_str(), Texto(l.vnf).c_str());
        }
        std::fputc('\n', stdout);
      }
      // Each page reaches a reader as soon as it is read, not when a buffer fills.
      std::fflush(stdout);
      escritas += static_cast<long>(pagina.linhas.size());
      if (pagina.fim || pagina.linhas.empty() || (limite > 0 && escritas >= limite)) break;
      apos = archive::PosicaoGrade{pagina.linhas.back().numNota, pagina.linhas.back().codXML};
    }
  } catch (const archive::ErroConexao& erro) {
    std::fprintf(stderr, "%s (%s)\n", erro.what(), erro.Detalhe().c_str());
    return 2;
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "%s\n", erro.what());
    archive::FecharConexao(nome);
    return 2;
  }
  archive::FecharConexao(nome);
  return 0;
}
