/*
 * Both public functions send the selection through one batched loop, PercorrerXMLs, which hands
 * each document to a callback with its position in the selection and then reports progress. One
 * callback gathers the bytes, the other checks signatures and adds to a report and its counters.
 * The stop flag is looked at between batches, so a stopped run returns what it has so far. A
 * database error ends the run, while a document that cannot be checked costs one line of the
 * report.
 */
#include "app/trabalhos_selecao.h"

#include <algorithm>
#include <exception>
#include <string>
#include <string_view>

#include "archive/exportacao.h"
#include "assinatura/texto_verificacao.h"
#include "assinatura/verificacao.h"

namespace app {

namespace {

// A DANFE of many items passes 1 MB of XML: a handful per statement keeps the
// driver's buffer small.
constexpr std::size_t kXMLPorLeitura = 50;

// Calls `ler` with the XML of each of `codigos` in batches, in order, until the rows
// end or `parar` turns true.
template <typename Ler>
void PercorrerXMLs(QSqlDatabase& db, const std::vector<std::int64_t>& codigos,
                   const AvancarSelecao& avancar, const std::atomic<bool>& parar, Ler ler) {
  const auto total = static_cast<std::int64_t>(codigos.size());
  // With 120 codes the batches are [0, 50), [50, 100) and [100, 120); a stop raised inside one
  // still lets that batch finish.
  for (std::size_t inicio = 0; inicio < codigos.size() && !parar; inicio += kXMLPorLeitura) {
    const std::size_t fim = std::min(codigos.size(), inicio + kXMLPorLeitura);
    std::vector<QByteArray> xmls = archive::LerXMLs(
        db, std::vector<std::int64_t>(codigos.begin() + static_cast<std::ptrdiff_t>(inicio),
                                      codigos.begin() + static_cast<std::ptrdiff_t>(fim)));
    for (std::size_t i = inicio; i < fim; ++i) {
      // i counts over the whole selection and xmls holds one batch, so row 73 is xmls[23]. This
      // needs one entry per code, in order, deleted rows included.
      ler(i, std::move(xmls[i - inicio]));
      avancar(static_cast<std::int64_t>(i + 1), total);
    }
  }
}

}  // namespace

std::vector<QByteArray> LerXMLsDaSelecao(QSqlDatabase db, const std::vector<std::int64_t>& codigos,
                                         const AvancarSelecao& avancar, const std::atomic<bool>& parar) {
  std::vector<QByteArray> xmls;
  xmls.reserve(codigos.size());
  PercorrerXMLs(db, codigos, avancar, parar,
                [&xmls](std::size_t, QByteArray xml) { xmls.push_back(std::move(xml)); });
  return xmls;
}

VerificacaoDaSelecao VerificarSelecao(QSqlDatabase db, const std::vector<LinhaSelecionada>& linhas,
                                      const AvancarSelecao& avancar, const std::atomic<bool>& parar) {
  std::vector<std::int64_t> codigos;
  codigos.reserve(linhas.size());
  for (const LinhaSelecionada& linha : linhas) codigos.push_back(linha.codXML);
  VerificacaoDaSelecao resultado;
  std::string relatorio;
  auto naoVerificada = [&](const LinhaSelecionada& linha, const std::string& motivo) {
    const std::string nome =
        linha.chave.isEmpty() ? "linha " + std::to_string(linha.codXML) : linha.chave.toStdString();
    relatorio += nome + " não verificada: " + motivo + "\n";
    ++resultado.naoVerificadas;
  };
  PercorrerXMLs(db, codigos, avancar, parar, [&](std::size_t i, const QByteArray& xml) {
    const LinhaSelecionada& linha = linhas[i];
    // Only a null array means a deleted row; a stored but empty text goes on to the check below.
    if (xml.isNull()) return naoVerificada(linha, "a nota foi apagada do arquivo");
    try {
      const assinatura::ResultadosDocumento resultados = assinatura::VerificarDocumento(
          std::string_view(xml.constData(), static_cast<std::size_t>(xml.size())));
      if (resultados.empty()) return naoVerificada(linha, "o XML guardado não tem NF-e");
      // The counters count invoices here, not rows: one XML with two of them adds two.
      // AlgumaInvalida is asked first, so an invoice it flags counts as invalid even when its own
      // verdict is SemAssinatura.
      for (const assinatura::ResultadoNFe& nota : resultados) {
        relatorio += assinatura::TextoDaVerificacao(nota);
        if (assinatura::AlgumaInvalida(nota)) {
          ++resultado.invalidas;
        } else if (nota.nota.veredito == assinatura::Veredito::SemAssinatura) {
          ++resultado.semAssinatura;
        } else {
          ++resultado.validas;
        }
      }
    } catch (const std::exception& erro) {
      naoVerificada(linha, erro.what());
    }
  });
  resultado.relatorio = QString::fromStdString(relatorio);
  return resultado;
}

}  // namespace app
