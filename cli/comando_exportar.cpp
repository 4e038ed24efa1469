// queltra-cli exportar: the stored XML of a selection of invoices, written as files
// into a folder or into a zip, each `<key>-nfe.xml` with the stored bytes unchanged
// (a signed invoice must still verify).
#include <QSqlDatabase>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "archive/conexao.h"
#include "archive/configuracao.h"
#include "archive/exportacao.h"
#include "archive/exportador_notas.h"
#include "archive/selecao_notas.h"
#include "cli/ajuda.h"
#include "cli/comandos_arquivo.h"
#include "nfe/base/mensagens_sistema.h"
#include "cli/opcoes.h"
#include "cli/valores_opcoes.h"
#include "cli/progresso.h"
#include "cli/texto_do_erro.h"
#include "nfe/base/escape_controles.h"
#include "nfe/base/plataforma.h"

namespace {

int Uso() { return cli::ErroDeUso(cli::Comando::Exportar); }

// Once LerOpcoes returns true, exactly one of pasta and zip is filled, and todas is set only when
// selecao has no criterion.
struct OpcoesExportar {
  archive::SelecaoNotas selecao;
  bool todas = false;
  std::string pasta, zip;
};

// Returns false on a usage error, which it has already named.
bool LerOpcoes(int argc, char** argv, OpcoesExportar& opcoes) {
  archive::SelecaoNotas& s = opcoes.selecao;
  std::vector<std::string> chaves;
  cli::LeitorDeOpcoes leitor("exportar");
  leitor.Lista("--chave", chaves);
  leitor.Sinal("--todas", opcoes.todas);
  leitor.Valor("--pasta", cli::Texto(opcoes.pasta));
  leitor.Valor("--zip", cli::Texto(opcoes.zip));
  leitor.Valor("--busca", cli::Texto(s.texto));
  leitor.Valor("--mes", cli::AnoMes(s.anoMes));
  cli::DeclararPartesEDatas(leitor, s);
  if (!leitor.Ler(argc, argv)) return false;
  for (const std::string& chave : chaves) s.chaves.push_back(QString::fromStdString(chave));
  if (opcoes.pasta.empty() == opcoes.zip.empty()) return leitor.Falhar("dê --pasta PASTA ou --zip ARQUIVO (um só)");
  // Exporting the whole archive by forgetting a criterion would take hours: it is
  // asked for by name.
  if (s.Vazia() == !opcoes.todas) {
    return leitor.Falhar(opcoes.todas ? "--todas não se combina com outros critérios"
                               : "dê ao menos um critério (--chave, --busca, --mes, --emitente, "
                                 "--destinatario, --de, --ate) ou --todas");
  }
  return true;
}

}  // namespace

int ComandoExportar(int argc, char** argv) {
  OpcoesExportar opcoes;
  if (!LerOpcoes(argc, argv, opcoes)) return Uso();
  // The folder before the server: a folder that cannot be made is said at once, in
  // the system's words.
  if (!opcoes.pasta.empty()) {
    std::error_code erro;
    std::filesystem::create_directories(opcoes.pasta, erro);
    if (erro) {
      std::fprintf(stderr, "queltra-cli: exportar: %s: %s\n", nfe::EscaparControles(opcoes.pasta).c_str(),
                   nfe::MensagemDoSistema(erro).c_str());
      return cli::kFalhaEmEntrada;
    }
  }
  const QString nome = QStringLiteral("queltra-cli-exportar");
  int status = cli::kSucesso;
  try {
    QSqlDatabase db = archive::ConectarArquivo(
        archive::CarregarConfiguracao(nfe::TextoDoCaminho(nfe::PastaDoExecutavel())), nome);
    cli::Progresso progresso(archive::ContarSelecao(db, opcoes.selecao), cli::Progresso::AoInterromper::Apagar);
    archive::ExportadorNotas exportador(
        db, [&progresso] { progresso.Avancar(); },
        [&progresso](const std::string& texto) {
          progresso.Interromper();
          std::fprintf(stderr, "queltra-cli: exportar: %s\n", nfe::EscaparControles(texto).c_str());
        });
    if (!opcoes.pasta.empty()) {
      exportador.ParaPasta(opcoes.selecao, QString::fromStdString(opcoes.pasta));
    } else {
      exportador.ParaZip(opcoes.selecao, opcoes.zip);
    }
    const archive::ContagemExportacao& c = exportador.Contar();
    std::printf("%lld exportadas, %lld já existentes, %lld com erro\n", static_cast<long long>(c.escritas),
                static_cast<long long>(c.iguais), static_cast<long long>(c.erros));
    if (c.erros > 0) status = cli::kFalhaEmEntrada;
  } catch (const archive::ErroConexao& erro) {
    std::fprintf(stderr, "%s (%s)\n", erro.what(), erro.Detalhe().c_str());
    status = cli::kFalhaEmEntrada;
  } catch (const std::exception& erro) {
    std::fprintf(stderr, "queltra-cli: exportar: %s\n", cli::TextoDoErro(erro).c_str());
    status = cli::kFalhaEmEntrada;
  }
  archive::FecharConexao(nome);
  return status;
}
