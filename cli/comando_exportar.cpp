// queltra-cli exportar: the stored XML of a selection of invoices, written as files
// into a folder or into a zip, each `<key>-nfe.xml` with the stored bytes unchanged
// (a signed invoice must still verify).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlDatabase>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "archive/conexao.h"
#include "archive/configuracao.h"
#include "archive/exportacao.h"
#include "archive/selecao_notas.h"
#include "cli/ajuda.h"
#include "cli/arquivo_zip.h"
#include "cli/comandos_arquivo.h"
#include "cli/mensagens_sistema.h"
#include "nfe/base/plataforma.h"

namespace {

// Keys come a thousand at a time; their XML fifty at a time (an invoice of many
// items passes 1 MB, and the driver holds a statement's rows until the next one).
constexpr int kChavesPorLote = 1000;
constexpr std::size_t kXMLPorLeitura = 50;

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

// Count, rate and time left on one rewritten line, only where a person watches it.
class Progresso {
 public:
  explicit Progresso(std::int64_t total)
      : total_(total), ativo_(total > 1 && nfe::EhTerminal(stderr)),
        inicio_(std::chrono::steady_clock::now()) {}
  void Avancar() {
    ++feitos_;
    if (!ativo_) return;
    const auto agora = std::chrono::steady_clock::now();
    if (feitos_ < total_ && agora - ultimo_ < std::chrono::milliseconds(200)) return;
    ultimo_ = agora;
    const double segundos = std::chrono::duration<double>(agora - inicio_).count();
    const double taxa = segundos > 0 ? static_cast<double>(feitos_) / segundos : 0.0;
    const double restante = taxa > 0 ? static_cast<double>(total_ - feitos_) / taxa : 0.0;
    std::fprintf(stderr, "\r%lld/%lld  %.1f/s  faltam %.0f s   ", static_cast<long long>(feitos_),
                 static_cast<long long>(total_), taxa, restante);
    if (feitos_ >= total_) std::fputc('\n', stderr);
  }
  // A message must not be written over the progress line.
  void Interromper() {
    if (ativo_ && feitos_ > 0 && feitos_ < total_) std::fputs("\r\033[K", stderr);
  }

 private:
  std::int64_t total_;
  std::int64_t feitos_ = 0;
  bool ativo_;
  std::chrono::steady_clock::time_point inicio_;
  std::chrono::steady_clock::time_point ultimo_{};
};

struct Contagem {
  std::int64_t escritas = 0, iguais = 0, erros = 0;
};

// A stored key becomes a file name: anything but the 44 letters and digits of a key
// (a row another program wrote) could name a path outside the folder.
bool ChaveValida(const QString& chave) {
  if (chave.size() != 44) return false;
  for (const QChar c : chave)
    if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
      return false;
  return true;
}

QString NomeArquivo(const QString& chave) { return chave + QStringLiteral("-nfe.xml"); }

class Exportacao {
 public:
  Exportacao(QSqlDatabase db, Progresso& progresso) : db_(std::move(db)), progresso_(progresso) {}

  void Erro(const std::string& texto) {
    progresso_.Interromper();
    std::fprintf(stderr, "queltra-cli: exportar: %s\n", texto.c_str());
    ++contagem_.erros;
  }

  // Each file beside the others; one that is there already with other bytes is
  // someone's, never replaced, and the others are still written.
  void ParaPasta(const archive::SelecaoNotas& selecao, const QString& pasta) {
    archive::PercorrerSelecao(db_, selecao, kChavesPorLote, [&](const std::vector<archive::NotaSelecionada>& lote) {
      for (std::size_t inicio = 0; inicio < lote.size(); inicio += kXMLPorLeitura) {
        const std::size_t fim = std::min(lote.size(), inicio + kXMLPorLeitura);
        std::vector<std::int64_t> codigos;
        for (std::size_t i = inicio; i < fim; ++i) codigos.push_back(lote[i].codXML);
        const std::vector<QByteArray> xmls = archive::LerXMLs(db_, codigos);
        for (std::size_t i = inicio; i < fim; ++i) {
          Escrever(pasta, lote[i], xmls[i - inicio]);
          progresso_.Avancar();
        }
      }
      return true;
    });
  }

  // Entries are named now and read while libzip writes, through the same batches.
  bool ParaZip(const archive::SelecaoNotas& selecao, const std::string& caminho) {
    std::string erro;
    std::unique_ptr<cli::ArquivoZip> zip = cli::ArquivoZip::Criar(
        caminho, [this](std::size_t indice) { return XMLDaEntrada(indice); }, erro);
    if (!zip) {
      Erro(caminho + ": " + erro);
      return false;
    }
    archive::PercorrerSelecao(db_, selecao, kChavesPorLote, [&](const std::vector<archive::NotaSelecionada>& lote) {
      for (const archive::NotaSelecionada& nota : lote) {
        if (!ChaveValida(nota.chave)) {
          Erro("linha " + std::to_string(nota.codXML) + ": chave inválida: " + nota.chave.toStdString());
          continue;
        }
        if (!zip->Adicionar(NomeArquivo(nota.chave).toStdString(), codigos_.size(), erro)) {
          Erro(nota.chave.toStdString() + ": " + erro);
          continue;
        }
        codigos_.push_back(nota.codXML);
      }
      return true;
    });
    if (!zip->Fechar(erro)) {
      Erro(caminho + ": " + erro);
      return false;
    }
    contagem_.escritas = static_cast<std::int64_t>(codigos_.size());
    return true;
  }

  const Contagem& Contar() const { return contagem_; }

 private:
  void Escrever(const QString& pasta, const archive::NotaSelecionada& nota, const QByteArray& xml) {
    if (!ChaveValida(nota.chave)) {
      Erro("linha " + std::to_string(nota.codXML) + ": chave inválida: " + nota.chave.toStdString());
      return;
    }
    if (xml.isNull()) return;  // deleted since it was listed
    const QString caminho = QDir(pasta).filePath(NomeArquivo(nota.chave));
    QFile existente(caminho);
    if (existente.exists()) {
      if (existente.size() == xml.size() && existente.open(QIODevice::ReadOnly) && existente.readAll() == xml) {
        ++contagem_.iguais;
      } else {
        Erro(caminho.toStdString() + ": já existe com outro conteúdo; não foi substituído");
      }
      return;
    }
    // Under a temporary name until whole: a killed run leaves no half file that the
    // next run would take for someone else's.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(xml) != xml.size() || !arquivo.commit()) {
      Erro(caminho.toStdString() + ": " + arquivo.errorString().toStdString());
      return;
    }
    ++contagem_.escritas;
  }

  // libzip asks for the entries in order: the XML of the next ones comes with it.
  QByteArray XMLDaEntrada(std::size_t indice) {
    if (indice < primeiroEmCache_ || indice >= primeiroEmCache_ + cache_.size()) {
      primeiroEmCache_ = indice;
      const std::size_t fim = std::min(codigos_.size(), indice + kXMLPorLeitura);
      cache_ = archive::LerXMLs(db_, std::vector<std::int64_t>(codigos_.begin() + static_cast<std::ptrdiff_t>(indice),
                                                               codigos_.begin() + static_cast<std::ptrdiff_t>(fim)));
    }
    QByteArray xml = std::move(cache_[indice - primeiroEmCache_]);
    progresso_.Avancar();
    if (xml.isNull()) throw std::runtime_error("a linha " + std::to_string(codigos_[indice]) + " foi apagada durante a exportação");
    return xml;
  }

  QSqlDatabase db_;
  Progresso& progresso_;
  Contagem contagem_;
  std::vector<std::int64_t> codigos_;  // of the zip's entries, in order
  std::vector<QByteArray> cache_;
  std::size_t primeiroEmCache_ = 0;
};

}  // namespace

int ComandoExportar(int argc, char** argv) {
  OpcoesExportar opcoes;
  if (!LerOpcoes(argc, argv, opcoes)) return Uso();
  if (!opcoes.pasta.empty()) {
    std::error_code erro;
    std::filesystem::create_directories(opcoes.pasta, erro);
    if (erro) {
      std::fprintf(stderr, "queltra-cli: exportar: %s: %s\n", opcoes.pasta.c_str(),
                   cli::MensagemDoSistema(erro).c_str());
      return cli::kFalhaEmEntrada;
    }
  }
  const QString nome = QStringLiteral("queltra-cli-exportar");
  int status = cli::kSucesso;
  try {
    QSqlDatabase db = archive::ConectarArquivo(
        archive::CarregarConfiguracao(nfe::TextoDoCaminho(nfe::PastaDoExecutavel())), nome);
    Progresso progresso(archive::ContarSelecao(db, opcoes.selecao));
    Exportacao exportacao(db, progresso);
    if (!opcoes.pasta.empty()) {
      exportacao.ParaPasta(opcoes.selecao, QString::fromStdString(opcoes.pasta));
    } else {
      exportacao.ParaZip(opcoes.selecao, opcoes.zip);
    }
    const Contagem& c = exportacao.Contar();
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
