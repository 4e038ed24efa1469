// The band engine alone on the batch PDF road: preparing a synthetic invoice-like
// page of about 300 controls (frames, lines, labels, memos, a Code 128) and writing
// it as a PDF in memory, for one page and for twenty, by the direct writer the
// program uses and by Qt's writer it falls back to.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "danfe/motor/pdf_export.h"
#include "danfe/motor/preparation.h"
#include "danfe/motor/units.h"
#include "nfe/base/plataforma.h"

namespace {

using namespace danfe::motor;

// A page header of boxes with captions and values (as an issuer, key and recipient
// block draws them), a footer with a memo, and item lines of 13 columns.
class RelatorioSintetico {
 public:
  explicit RelatorioSintetico(int quantidade) : itens_(quantidade) {
    report_.marginsMm = QMarginsF(7, 7, 7, 7);
    Band& cabecalho = report_.AddBand(BandKind::PageHeader, 362);
    cabecalho.Add<Frame>(QRectF(0, 0, 273, 117));
    cabecalho.Add<Frame>(QRectF(429, 0, 311, 117));
    auto* barras = cabecalho.Add<Barcode>(QRectF(520, 5, 132, 40),
                                          QByteArray("35240612345678000190550010000012341000012345"));
    barras->margin = MillimetresToUnits(1);
    cabecalho.Add<Label>(QRectF(365, 82, 60, 16), QStringLiteral("FL. {page}/{pages}"));
    for (int linha = 0; linha < 8; ++linha) {
      const double topo = 120 + linha * 30;
      cabecalho.Add<Line>(QPointF(0, topo), QPointF(740, topo));
      for (int coluna = 0; coluna < 6; ++coluna) {
        const double esquerda = coluna * 123;
        cabecalho.Add<Line>(QPointF(esquerda, topo), QPointF(esquerda, topo + 30));
        auto* legenda = cabecalho.Add<Label>(QRectF(esquerda + 3, topo + 1, 110, 8),
                                             QStringLiteral("LEGENDA DA CAIXA %1").arg(coluna));
        legenda->font.height = 7;
        auto* valor = cabecalho.Add<Label>(QRectF(esquerda + 7, topo + 14, 110, 14),
                                           QStringLiteral("VALOR %1.%2,00").arg(linha).arg(coluna));
        valor->font.bold = true;
        valor->alignment = Qt::AlignRight;
      }
    }
    Band& rodape = report_.AddBand(BandKind::PageFooterAtBottom, 169);
    rodape.beforePrint = [](Band&, PrintEvent& event) { event.print = event.pageNumber == 1; };
    rodape.Add<Frame>(QRectF(0, 20, 740, 136));
    auto* memo = rodape.Add<Memo>(QRectF(8, 34, 417, 119),
                                  QStringLiteral("INFORMACOES COMPLEMENTARES DE INTERESSE DO CONTRIBUINTE ").repeated(12));
    memo->font = FontSpec{QStringLiteral("Courier New"), 9, false, false};

    SubDetail& itens = report_.AddSubDetail();
    Band& item = itens.AddBand(12);
    for (int coluna = 0; coluna < 13; ++coluna) {
      auto* texto = item.Add<Label>(QRectF(coluna * 57 + 1, 1, 54, 10), QString());
      texto->font.height = 8;
      texto->alignment = coluna > 5 ? Qt::AlignRight : Qt::AlignLeft;
      colunas_.push_back(texto);
      item.Add<Line>(QPointF(coluna * 57, 0), QPointF(coluna * 57, 12))->anchor = VerticalAnchor::Stretch;
    }
    item.Add<Line>(QPointF(0, 12), QPointF(740, 12))->anchor = VerticalAnchor::Bottom;
    itens.onRecord = [this](int record) {
      if (record >= itens_) return false;
      colunas_[0]->text = QString::number(10000 + record);
      colunas_[1]->text = QStringLiteral("PRODUTO %1").arg(record);
      for (size_t coluna = 2; coluna < colunas_.size(); ++coluna)
        colunas_[coluna]->text = QString::number(record * 1.25 + static_cast<double>(coluna), 'f', 2);
      return true;
    };
  }

  Report& report() { return report_; }

 private:
  Report report_;
  int itens_;
  std::vector<Label*> colunas_;
};

const PdfInfo kInfo{QStringLiteral("DANFE - Nota fiscal nº 000.001.234"), QStringLiteral("QUELTRA"),
                    QStringLiteral("QUELTRA"), QStringLiteral("Número:000.001.234")};

// 1 page: header (156 controls), footer (3), 5 item lines of 27: 294 controls.
constexpr int kItensUmaPagina = 5;
// 20 pages: 44 item lines on the first (above the footer), 59 on each later page
// (about 1 750 controls a page).
constexpr int kItensVintePaginas = 44 + 19 * 59;

void BM_Preparar_UmaPagina(benchmark::State& state) {
  RelatorioSintetico relatorio(kItensUmaPagina);
  for (auto _ : state) benchmark::DoNotOptimize(Prepare(relatorio.report()));
}
BENCHMARK(BM_Preparar_UmaPagina)->Unit(benchmark::kMillisecond);

void PdfEmMemoria(benchmark::State& state, int itens,
                  QByteArray (*escrever)(const PreparedDocument&, const PdfInfo&) = RenderPdf) {
  RelatorioSintetico relatorio(itens);
  size_t paginas = 0, bytes = 0;
  for (auto _ : state) {
    const PreparedDocument document = Prepare(relatorio.report());
    const QByteArray pdf = escrever(document, kInfo);
    paginas = document.pages.size();
    bytes = static_cast<size_t>(pdf.size());
  }
  state.counters["paginas"] = static_cast<double>(paginas);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Pdf_UmaPagina(benchmark::State& state) { PdfEmMemoria(state, kItensUmaPagina); }
BENCHMARK(BM_Pdf_UmaPagina)->Unit(benchmark::kMillisecond);

void BM_Pdf_VintePaginas(benchmark::State& state) { PdfEmMemoria(state, kItensVintePaginas); }
BENCHMARK(BM_Pdf_VintePaginas)->Unit(benchmark::kMillisecond);

void BM_PdfQt_UmaPagina(benchmark::State& state) { PdfEmMemoria(state, kItensUmaPagina, RenderPdfWithQt); }
BENCHMARK(BM_PdfQt_UmaPagina)->Unit(benchmark::kMillisecond);

void BM_PdfQt_VintePaginas(benchmark::State& state) {
  PdfEmMemoria(state, kItensVintePaginas, RenderPdfWithQt);
}
BENCHMARK(BM_PdfQt_VintePaginas)->Unit(benchmark::kMillisecond);

// The fixed cost per document: a page with one word in each of the three faces the
// reports use. Qt's writer pays most of it for each face it embeds (it maps every
// 16-bit code point back to the face's glyphs to write the ToUnicode table), whatever
// the page holds; the direct writer reads the faces' tables once per process.
void SoAsTresFaces(benchmark::State& state, QByteArray (*escrever)(const PreparedDocument&, const PdfInfo&)) {
  Report report;
  Band& banda = report.AddBand(BandKind::Title, 40);
  banda.Add<Label>(QRectF(0, 0, 100, 13), QStringLiteral("Arial"));
  banda.Add<Label>(QRectF(0, 13, 100, 13), QStringLiteral("Negrito"))->font.bold = true;
  banda.Add<Label>(QRectF(0, 26, 100, 13), QStringLiteral("Courier"))->font.family = QStringLiteral("Courier New");
  for (auto _ : state) benchmark::DoNotOptimize(escrever(Prepare(report), kInfo));
}
void BM_Pdf_SoAsTresFaces(benchmark::State& state) { SoAsTresFaces(state, RenderPdf); }
BENCHMARK(BM_Pdf_SoAsTresFaces)->Unit(benchmark::kMillisecond);
void BM_PdfQt_SoAsTresFaces(benchmark::State& state) { SoAsTresFaces(state, RenderPdfWithQt); }
BENCHMARK(BM_PdfQt_SoAsTresFaces)->Unit(benchmark::kMillisecond);

}  // namespace

// PDF output needs a QGuiApplication; QT_QPA_PLATFORM=offscreen runs without a display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication application(argc, argv);
  nfe::ManterMemoriaLiberada(256 * 1024 * 1024);  // as queltra-cli danfe runs
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
