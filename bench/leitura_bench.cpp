// Throughput of loading invoices (split, normalise, decode, read into the model)
// beside pugixml parsing the same bytes in the same run, on the real invoices and on
// generated ones of 1 to 990 items: the ratio to pugixml and the cost per byte as
// items grow are what matter, not the absolute figures of a shared machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "nfe/gerador_nfe.h"
#include "nfe/base/plataforma.h"
#include "nfe/notas/componente_nfe.h"

namespace {

const std::vector<std::string>& Fixtures() {
  static const std::vector<std::string> textos = [] {
    std::vector<std::string> lidos;
    for (const auto& entrada : std::filesystem::directory_iterator(QUELTRA_FIXTURES_DIR "/nfe")) {
      if (entrada.path().extension() == ".xml") {
        lidos.push_back(bench::LerArquivoInteiro(entrada.path().string()));
      }
    }
    return lidos;
  }();
  return textos;
}

const std::string& Gerada(int itens) {
  static const bench::GeradorNFe gerador(bench::LerArquivoInteiro(
      QUELTRA_FIXTURES_DIR "/nfe/35180834128745000152550010000476861118934859-nfe.xml"));
  static std::vector<std::pair<int, std::string>> cache;
  for (const auto& [n, texto] : cache) {
    if (n == itens) return texto;
  }
  cache.emplace_back(itens, gerador.ComItens(itens));
  return cache.back().second;
}

std::size_t Bytes(const std::vector<std::string>& textos) {
  std::size_t total = 0;
  for (const auto& t : textos) total += t.size();
  return total;
}

void Carregar(benchmark::State& state, const std::vector<const std::string*>& textos) {
  nfe::TVexaNFe vexa;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string* texto : textos) {
      vexa.Notas.Clear();
      vexa.Notas.CarregarDeTexto(*texto, false);
      benchmark::DoNotOptimize(vexa.Notas.Count());
      bytes += texto->size();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void Pugixml(benchmark::State& state, const std::vector<const std::string*>& textos) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string* texto : textos) {
      pugi::xml_document documento;
      auto resultado = documento.load_buffer(texto->data(), texto->size());
      benchmark::DoNotOptimize(resultado.status);
      bytes += texto->size();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Both sides in turns within each iteration, each timed on its own: this machine
// shifts between a fast and a slow phase for seconds at a time, and two benchmarks
// run one after the other can land in different phases. "razao" is our throughput
// over pugixml's from the time both spent on the same iterations; the benchmark's own
// time and bytes per second are ours.
void Alternado(benchmark::State& state, const std::vector<const std::string*>& textos) {
  using Relogio = std::chrono::steady_clock;
  nfe::TVexaNFe vexa;
  std::chrono::duration<double> nosso{}, deles{};
  std::size_t bytes = 0;
  bool pugixmlPrimeiro = true;  // alternated, so that neither always runs on a warmer cache
  const auto carregar = [&] {
    for (const std::string* texto : textos) {
      vexa.Notas.Clear();
      vexa.Notas.CarregarDeTexto(*texto, false);
      benchmark::DoNotOptimize(vexa.Notas.Count());
    }
  };
  const auto pugixml = [&] {
    for (const std::string* texto : textos) {
      pugi::xml_document documento;
      auto resultado = documento.load_buffer(texto->data(), texto->size());
      benchmark::DoNotOptimize(resultado.status);
    }
  };
  for (auto _ : state) {
    std::chrono::duration<double> nesta{};
    for (int vez = 0; vez < 2; ++vez) {
      const bool eles = (vez == 0) == pugixmlPrimeiro;
      const auto inicio = Relogio::now();
      eles ? pugixml() : carregar();
      const std::chrono::duration<double> gasto = Relogio::now() - inicio;
      (eles ? deles : nosso) += gasto;
      if (!eles) nesta = gasto;
    }
    pugixmlPrimeiro = !pugixmlPrimeiro;
    state.SetIterationTime(nesta.count());
    for (const std::string* texto : textos) bytes += texto->size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["razao"] = nosso.count() > 0 ? deles.count() / nosso.count() : 0;
}

std::vector<const std::string*> TodasFixtures() {
  std::vector<const std::string*> ponteiros;
  for (const auto& t : Fixtures()) ponteiros.push_back(&t);
  return ponteiros;
}

void BM_CarregarDeTexto_Fixtures(benchmark::State& state) { Carregar(state, TodasFixtures()); }
void BM_Pugixml_Fixtures(benchmark::State& state) { Pugixml(state, TodasFixtures()); }
void BM_CarregarDeTexto_Itens(benchmark::State& state) {
  Carregar(state, {&Gerada(static_cast<int>(state.range(0)))});
}
void BM_Pugixml_Itens(benchmark::State& state) {
  Pugixml(state, {&Gerada(static_cast<int>(state.range(0)))});
}

void BM_Alternado_Fixtures(benchmark::State& state) { Alternado(state, TodasFixtures()); }
void BM_Alternado_Itens(benchmark::State& state) {
  Alternado(state, {&Gerada(static_cast<int>(state.range(0)))});
}

BENCHMARK(BM_Alternado_Fixtures)->UseManualTime();
BENCHMARK(BM_Alternado_Itens)->Arg(1)->Arg(10)->Arg(100)->Arg(990)->UseManualTime();
BENCHMARK(BM_CarregarDeTexto_Fixtures);
BENCHMARK(BM_Pugixml_Fixtures);
BENCHMARK(BM_CarregarDeTexto_Itens)->Arg(1)->Arg(10)->Arg(100)->Arg(990);
BENCHMARK(BM_Pugixml_Itens)->Arg(1)->Arg(10)->Arg(100)->Arg(990);

}  // namespace

int main(int argc, char** argv) {
  // Both sides get the same allocator settings: freed memory stays with the process,
  // so neither pays the first-touch cost of fresh pages on every iteration.
  nfe::ManterMemoriaLiberada(512 * 1024 * 1024, 256 * 1024 * 1024);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("fixtures: %zu files, %zu bytes\n", Fixtures().size(), Bytes(Fixtures()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
