#include "archive/exportador_notas.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "archive/arquivo_zip.h"
#include "nfe/base/gravacao_arquivo.h"
#include "nfe/base/plataforma.h"

namespace archive {

namespace {

// Keys come a thousand at a time; their XML fifty at a time (an invoice of many
// items passes 1 MB, and the driver holds a statement's rows until the next one).
constexpr int kChavesPorLote = 1000;
constexpr std::size_t kXMLPorLeitura = 50;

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

std::string ChaveInvalida(const NotaSelecionada& nota) {
  return "linha " + std::to_string(nota.codXML) + ": chave inválida: " + nota.chave.toStdString();
}

// What a failed write leaves under a final name: nothing, or the start of the stored
// bytes, perhaps followed by zero bytes up to at most their size (a file whose size
// reached the disk before its data did). Replacing it loses nothing the stored XML
// does not hold; a file with any other byte (zero bytes are no XML) is someone's.
bool RestoDeGravacao(const QByteArray& existente, const QByteArray& xml) {
  if (existente.size() > xml.size()) return false;
  qsizetype i = 0;
  while (i < existente.size() && existente[i] == xml[i]) ++i;
  while (i < existente.size() && existente[i] == '\0') ++i;
  return i == existente.size();
}

}  // namespace

ExportadorNotas::ExportadorNotas(QSqlDatabase db, AoAvancar aoAvancar, AoErrar aoErrar,
                                 const std::atomic<bool>* parar)
    : db_(std::move(db)), aoAvancar_(std::move(aoAvancar)), aoErrar_(std::move(aoErrar)), parar_(parar) {}

bool ExportadorNotas::Parar() {
  if (!interrompida_ && parar_ != nullptr && parar_->load()) interrompida_ = true;
  return interrompida_;
}

void ExportadorNotas::Erro(const std::string& texto) {
  ++contagem_.erros;
  if (aoErrar_) aoErrar_(texto);
}

void ExportadorNotas::Avancar() {
  if (aoAvancar_) aoAvancar_();
}

void ExportadorNotas::ParaPasta(const SelecaoNotas& selecao, const QString& pasta) {
  if (!QDir().mkpath(pasta)) {
    Erro(pasta.toStdString() + ": a pasta não pôde ser criada");
    return;
  }
  // The files of a batch of keys reach the disk together: one wait for it per batch
  // (or every few seconds), not one per file.
  nfe::LoteDeArquivos arquivos(std::chrono::seconds(3));
  const std::int64_t escritasAntes = contagem_.escritas;
  const auto concluir = [&] {
    for (const nfe::ErroGravacao& falha : arquivos.Concluir()) Erro(falha.what());
    contagem_.escritas = escritasAntes + arquivos.Colocados();
  };
  try {
    PercorrerSelecao(db_, selecao, kChavesPorLote, [&](const std::vector<NotaSelecionada>& lote) {
      for (std::size_t inicio = 0; inicio < lote.size(); inicio += kXMLPorLeitura) {
        if (Parar()) return false;
        const std::size_t fim = std::min(lote.size(), inicio + kXMLPorLeitura);
        std::vector<std::int64_t> codigos;
        for (std::size_t i = inicio; i < fim; ++i) codigos.push_back(lote[i].codXML);
        const std::vector<QByteArray> xmls = LerXMLs(db_, codigos);
        for (std::size_t i = inicio; i < fim; ++i) {
          if (Parar()) return false;
          Escrever(arquivos, concluir, pasta, lote[i], xmls[i - inicio]);
          Avancar();
        }
      }
      concluir();
      return true;
    });
  } catch (...) {
    // The files already written are whole: they still go in place.
    concluir();
    throw;
  }
  concluir();
}

void ExportadorNotas::Escrever(nfe::LoteDeArquivos& arquivos, const std::function<void()>& concluir,
                               const QString& pasta, const NotaSelecionada& nota, const QByteArray& xml) {
  if (!ChaveValida(nota.chave)) {
    Erro(ChaveInvalida(nota));
    return;
  }
  if (xml.isNull()) return;  // deleted since it was listed
  const QString caminho = QDir(pasta).filePath(NomeArquivo(nota.chave));
  const std::filesystem::path final = nfe::CaminhoDoTexto(caminho.toStdString());
  // A key stored twice: the first row's file goes in place, to be compared below.
  if (arquivos.Pendente(final)) concluir();
  QFile existente(caminho);
  if (existente.exists()) {
    const QByteArray bytes =
        existente.size() <= xml.size() && existente.open(QIODevice::ReadOnly) ? existente.readAll() : QByteArray();
    if (bytes == xml && existente.size() == xml.size()) {
      ++contagem_.iguais;
      return;
    }
    if (existente.size() > xml.size() || !existente.isOpen() || !RestoDeGravacao(bytes, xml)) {
      Erro(caminho.toStdString() + ": já existe com outro conteúdo; não foi substituído");
      return;
    }
    // Left by a write that failed (a full disk): replaced by the whole file.
  }
  try {
    arquivos.Gravar(final, std::string_view(xml.constData(), static_cast<std::size_t>(xml.size())));
  } catch (const nfe::ErroGravacao& erro) {
    Erro(erro.what());
  }
}

bool ExportadorNotas::ParaZip(const SelecaoNotas& selecao, const std::string& caminho) {
  codigos_.clear();
  cache_.clear();
  primeiroEmCache_ = 0;
  std::string erro;
  std::unique_ptr<ArquivoZip> zip =
      ArquivoZip::Criar(caminho, [this](std::size_t indice) { return XMLDaEntrada(indice); }, erro);
  if (!zip) {
    Erro(caminho + ": " + erro);
    return false;
  }
  PercorrerSelecao(db_, selecao, kChavesPorLote, [&](const std::vector<NotaSelecionada>& lote) {
    for (const NotaSelecionada& nota : lote) {
      if (Parar()) return false;
      if (!ChaveValida(nota.chave)) {
        Erro(ChaveInvalida(nota));
        Avancar();
        continue;
      }
      if (!zip->Adicionar(NomeArquivo(nota.chave).toStdString(), codigos_.size(), erro)) {
        Erro(nota.chave.toStdString() + ": " + erro);
        Avancar();
        continue;
      }
      codigos_.push_back(nota.codXML);
    }
    return true;
  });
  // Stopped while naming the entries: libzip has written nothing yet, and the zip
  // is discarded with it.
  if (interrompida_) return false;
  const bool fechado = zip->Fechar(erro);
  const auto entradas = static_cast<std::int64_t>(codigos_.size());
  codigos_ = {};
  cache_ = {};
  if (!fechado) {
    // A stop is no failure: nothing is left under the name either way.
    if (!interrompida_) Erro(caminho + ": " + erro);
    return false;
  }
  contagem_.escritas += entradas;
  return true;
}

// libzip asks for the entries in order: the XML of the next ones comes with it.
QByteArray ExportadorNotas::XMLDaEntrada(std::size_t indice) {
  // Failing the read makes libzip give up the archive, its temporary file included.
  if (Parar()) throw std::runtime_error("exportação interrompida");
  if (indice < primeiroEmCache_ || indice >= primeiroEmCache_ + cache_.size()) {
    primeiroEmCache_ = indice;
    const std::size_t fim = std::min(codigos_.size(), indice + kXMLPorLeitura);
    cache_ = LerXMLs(db_, std::vector<std::int64_t>(codigos_.begin() + static_cast<std::ptrdiff_t>(indice),
                                                    codigos_.begin() + static_cast<std::ptrdiff_t>(fim)));
  }
  QByteArray xml = std::move(cache_[indice - primeiroEmCache_]);
  Avancar();
  if (xml.isNull()) throw std::runtime_error("a linha " + std::to_string(codigos_[indice]) + " foi apagada durante a exportação");
  return xml;
}

}  // namespace archive
