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

#include "archive/conexao.h"
#include "archive/configuracao.h"
#include "archive/exportacao.h"
#include "archive/exportador_notas.h"
#include "archive/selecao_notas.h"
#include "cli/ajuda.h"
#include "cli/comandos_arquivo.h"
#include "nfe/base/mensagens_sistema.h"
#include "cli/progresso.h"
#include "nfe/base/plataforma.h"

namespace {

int Uso() { return cli::ErroDeUso(cli::Comando::Exportar); }

struct OpcoesExportar {
  archive::SelecaoNotas selecao;
  bool todas = false;
  std::string pasta, zip;
};

bool Falhar(const char* texto, const char* argumento = "") {
  std::fprintf(stderr, "queltra-cli: exportar: %s%s\n", texto, argumento);
  return false;
}

// Returns false on a usage error, which it has already named.
bool LerOpcoes(int argc, char** argv, OpcoesExportar& opcoes) {
  archive::SelecaoNotas& s = opcoes.selecao;
  bool lendoChaves = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view argumento = argv[i];
    if (lendoChaves && !argumento.starts_with("-")) {
      s.chaves.push_back(QString::fromUtf8(argv[i]));
      continue;
    }
    lendoChaves = false;
    if (argumento == "--chave") {
      lendoChaves = true;
      continue;
    }
    if (argumento == "--todas") {
      opcoes.todas = true;
      continue;
    }
    if (!argumento.starts_with("--")) return Falhar("argumento inesperado: ", argv[i]);
    if (i + 1 >= argc) return Falhar("falta o valor de ", argv[i]);
    const std::string valor = argv[++i];
    if (argumento == "--pasta") {
      opcoes.pasta = valor;
    } else if (argumento == "--zip") {
      opcoes.zip = valor;
    } else if (argumento == "--busca") {
      s.texto = QString::fromStdString(valor);
    } else if (argumento == "--mes") {
      if (!(s.anoMes = archive::LerAnoMes(valor))) return Falhar("--mes pede AAMM: ", valor.c_str());
    } else if (argumento == "--emitente") {
      s.emitente = QString::fromStdString(valor);
    } else if (argumento == "--destinatario") {
      s.destinatario = QString::fromStdString(valor);
    } else if (argumento == "--de" || argumento == "--ate") {
      std::optional<QDate>& data = argumento == "--de" ? s.de : s.ate;
      if (!(data = archive::LerData(valor))) return Falhar("a data pede AAAA-MM-DD: ", valor.c_str());
    } else {
      return Falhar("opção desconhecida: ", argv[i - 1]);
    }
  }
  if (lendoChaves && s.chaves.empty()) return Falhar("--chave pede ao menos uma chave");
  if (opcoes.pasta.empty() == opcoes.zip.empty()) return Falhar("dê --pasta PASTA ou --zip ARQUIVO (um só)");
  // Exporting the whole archive by forgetting a criterion would take hours: it is
  // asked for by name.
  if (s.Vazia() == !opcoes.todas) {
    return Falhar(opcoes.todas ? "--todas não se combina com outros critérios"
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
      std::fprintf(stderr, "queltra-cli: exportar: %s: %s\n", opcoes.pasta.c_str(),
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
          std::fprintf(stderr, "queltra-cli: exportar: %s\n", texto.c_str());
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
    std::fprintf(stderr, "queltra-cli: exportar: %s\n", erro.what());
    status = cli::kFalhaEmEntrada;
  }
  archive::FecharConexao(nome);
  return status;
}
