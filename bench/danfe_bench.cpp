// The portrait DANFE end to end, as the window and queltra-cli print it: preparing the
// pages alone, preparing and writing the PDF in memory, and the component's own road
// to a file on disk, for every real test invoice and for generated ones of 1, 50 and
// 500 items. `paginas/s` is the rate a user sees; the fixed cost per document shows as
// the gap between the one-item invoice and the rest.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "danfe/componente/componente_danfe.h"
#include "danfe/componente/valores_janela.h"
#include "danfe/motor/pdf_export.h"
#include "danfe/motor/preparation.h"
#include "danfe/retrato/layout_retrato.h"
#include "nfe/base/plataforma.h"
#include "nfe/gerador_nfe.h"
#include "nfe/notas/componente_nfe.h"

namespace {

const std::string kPasta = QUELTRA_FIXTURES_DIR "/nfe/";
const std::string kModelo = "NFe35200159594315000157550010000000012062777161.xml";

std::vector<std::string> TextosReais() {
  std::vector<std::string> nomes;
  for (const auto& entrada : std::filesystem::directory_iterator(kPasta))
    if (entrada.path().extension() == ".xml") nomes.push_back(entrada.path().string());
  std::sort(nomes.begin(), nomes.end());
  std::vector<std::string> textos;
  for (const std::string& nome : nomes) textos.push_back(bench::LerArquivoInteiro(nome));
  return textos;
}

// The invoices of a case, loaded once, printed with the window's settings to PDF.
struct Caso {
  nfe::TVexaNFe vexa;
  danfe::TVexaNFeDANFeRL danfe;
  QTemporaryDir pasta;

  explicit Caso(const std::vector<std::string>& textos) {
    danfe::AplicarValoresDaJanela(danfe);
    danfe.DefinirVexaNFe(&vexa);
    danfe.MostrarPreview = false;
    danfe.MostrarStatus = false;
    danfe.DefinirPathPDF(pasta.path().toStdString());
    for (const std::string& texto : textos) vexa.Notas.CarregarDeTexto(texto);
  }
  int Quantas() const { return vexa.Notas.Count(); }
  const nfe::TNFe& Nota(int i) { return vexa.Notas.Items(i).NFe; }
};

std::vector<std::string> Gerada(int itens) {
  return {bench::GeradorNFe(bench::LerArquivoInteiro(kPasta + kModelo)).ComItens(itens)};
}

enum class Etapa { Preparar, PdfEmMemoria, PdfEmArquivo };

void Medir(benchmark::State& state, const std::vector<std::string>& textos, Etapa etapa) {
  Caso caso(textos);
  std::size_t paginas = 0;
  for (auto _ : state) {
    for (int i = 0; i < caso.Quantas(); ++i) {
      const nfe::TNFe& nota = caso.Nota(i);
      if (etapa == Etapa::PdfEmArquivo) {
        caso.danfe.ImprimirDANFEPDF(&nota);
        continue;
      }
      // A PDF's fields are 10 units narrower, as the component's PDF road makes them.
      auto form = danfe::CriarFormularioRetrato(caso.danfe, nota, caso.danfe.Parametros(), 10);
      const danfe::motor::PreparedDocument documento = danfe::motor::Prepare(form->Relatorio());
      paginas += documento.pages.size();
      if (etapa == Etapa::PdfEmMemoria) {
        benchmark::DoNotOptimize(danfe::motor::RenderPdf(documento, danfe::motor::PdfInfo{}));
      }
    }
  }
  state.counters["notas/s"] = benchmark::Counter(
      static_cast<double>(caso.Quantas()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  if (paginas > 0)
    state.counters["paginas/s"] =
        benchmark::Counter(static_cast<double>(paginas), benchmark::Counter::kIsRate);
}

void Registrar() {
  const std::vector<std::string> reais = TextosReais();
  struct Entrada {
    const char* nome;
    std::vector<std::string> textos;
  };
  const std::vector<Entrada> entradas = {
      {"Reais", reais}, {"Itens1", Gerada(1)}, {"Itens50", Gerada(50)}, {"Itens500", Gerada(500)},
      // The largest invoice the window previews: its preparation runs on the GUI thread.
      {"Itens990", Gerada(990)}};
  for (const Entrada& e : entradas) {
    for (const auto& [nomeEtapa, etapa] :
         {std::pair{"Preparar", Etapa::Preparar}, std::pair{"PdfEmMemoria", Etapa::PdfEmMemoria},
          std::pair{"PdfEmArquivo", Etapa::PdfEmArquivo}}) {
      benchmark::RegisterBenchmark((std::string("BM_") + nomeEtapa + "/" + e.nome).c_str(),
                                   [textos = e.textos, etapa](benchmark::State& state) {
                                     Medir(state, textos, etapa);
                                   })
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // As queltra-cli danfe runs.
  nfe::ManterMemoriaLiberada(256 * 1024 * 1024);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argcQt = 1;
  char nome[] = "danfe_bench";
  char* argvQt[] = {nome, nullptr};
  QGuiApplication aplicacao(argcQt, argvQt);
  danfe::RegistrarLayoutRetrato();
  Registrar();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
