/*
 * Searches the archive and prints the matching invoices on stdout, one tab-separated line each.
 * The arguments are read and checked first, so a usage error returns before the database is
 * opened. Rows then come in pages, each starting after the last row of the one before, from the
 * plain text search or, when a criterion was given, from the selection query.
 */
#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "cli/ajuda.h"
#include "archive/busca.h"
#include "archive/conexao.h"
#include "archive/configuracao.h"
#include "archive/selecao_notas.h"
#include "cli/comandos_arquivo.h"
#include "cli/opcoes.h"
#include "cli/valores_opcoes.h"
#include "cli/texto_do_erro.h"
#include "nfe/base/escape_controles.h"
#include "nfe/base/plataforma.h"

namespace {

std::string PastaDoExecutavel() { return nfe::TextoDoCaminho(nfe::PastaDoExecutavel()); }

int Uso() { return cli::ErroDeUso(cli::Comando::Buscar); }

// A column of a row, on one line and within its column whatever another program
// stored in it.
std::string Texto(const QVariant& valor) {
  // A null column becomes an empty field, so the number of tabs in a line stays the same.
  return valor.isNull() ? std::string() : nfe::EscaparControles(valor.toString().toStdString());
}

}  // namespace

int ComandoBuscar(int argc, char** argv) {
  archive::Filtro filtro;
  bool temTexto = false, todas = false;
  std::optional<int> paginaPedida;  // without it, every match
  // Who, when and how much: given any, the rows come from LerPaginaSelecao, with
  // four more columns.
  archive::SelecaoNotas selecao;
  cli::LeitorDeOpcoes leitor("buscar");
  cli::DeclararPartesEDatas(leitor, selecao);
  leitor.Valor("--valor-min", cli::Dinheiro(selecao.valorMin));
  leitor.Valor("--valor-max", cli::Dinheiro(selecao.valorMax));
  leitor.Valor("--pagina", cli::Inteiro(1, std::numeric_limits<int>::max(), paginaPedida));
  leitor.Sinal("--todas", todas);
  // The returned string is the error message; an empty one accepts the argument.
  leitor.Argumentos([&](const std::string& texto) {
    if (temTexto) return "argumento a mais: " + nfe::EscaparControles(texto) + " (a busca leva um texto só)";
    filtro = QString::fromStdString(texto);
    temTexto = true;
    return std::string();
  });
  if (!leitor.Ler(argc, argv)) return Uso();
  if (temTexto && todas) {
    leitor.Falhar("dê um texto ou --todas (um só)");
    return Uso();
  }
  const bool porSelecao = selecao.UsaColunasDaNota();
  // --pagina alone is not enough to search by. --todas beside a criterion is accepted, and the
  // criterion still filters.
  if (!temTexto && !todas && !porSelecao) {
    leitor.Falhar("dê um texto, --todas ou um critério");
    return Uso();
  }
  // The text joins the other criteria; without one, filtro keeps its default value.
  selecao.texto = filtro;
  // -1 stands for no limit, which the tests for limite > 0 below rely on.
  const long limite = paginaPedida.value_or(-1);

  const QString nome = QStringLiteral("queltra-cli-buscar");
  try {
    QSqlDatabase db =
        archive::ConectarArquivo(archive::CarregarConfiguracao(PastaDoExecutavel()), nome);
    constexpr int kPagina = 1000;
    std::optional<archive::PosicaoGrade> apos;
    long escritas = 0;
    for (;;) {
      // With --pagina 2500 the pages asked for are 1000, 1000 and 500 rows. The break below leaves
      // the loop once the limit is reached, so the size never drops to 0.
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
      // The position pairs numNota with codXML, so rows sharing a number can still be told apart
      // where the next page starts.
      apos = archive::PosicaoGrade{pagina.linhas.back().numNota, pagina.linhas.back().codXML};
    }
  } catch (const archive::ErroConexao& erro) {
    std::fprintf(stderr, "%s (%s)\n", erro.what(), erro.Detalhe().c_str());
    return cli::kFalhaEmEntrada;
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "%s\n", cli::TextoDoErro(erro).c_str());
    archive::FecharConexao(nome);
    return cli::kFalhaEmEntrada;
  }
  // db is local to the try block, so its handle is gone before the connection is closed by name,
  // here and in the handler above.
  archive::FecharConexao(nome);
  return cli::kSucesso;
}
