// Cost of turning a file's bytes into the reader's input (encoding, declaration,
// entities) over the real invoices, beside a memchr scan of the same bytes: the
// floor any pass over the text pays on this machine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nfe/xml/codificacao.h"
#include "nfe/xml/xml_texto.h"

namespace {

const std::vector<std::string>& Arquivos() {
  static const std::vector<std::string> arquivos = [] {
    std::vector<std::string> lidos;
    for (const auto& entrada :
         std::filesystem::directory_iterator(std::string(QUELTRA_FIXTURES_DIR) + "/nfe")) {
      if (entrada.path().extension() != ".xml") continue;
      std::ifstream arquivo(entrada.path(), std::ios::binary);
      lidos.emplace_back(std::istreambuf_iterator<char>(arquivo), std::istreambuf_iterator<char>());
    }
    return lidos;
  }();
  return arquivos;
}

std::int64_t TotalDeBytes() {
  std::int64_t total = 0;
  for (const std::string& a : Arquivos()) total += static_cast<std::int64_t>(a.size());
  return total;
}

void BM_NormalizarEConverterEntidades(benchmark::State& estado) {
  for (auto _ : estado) {
    for (const std::string& bytes : Arquivos()) {
      const std::string nativo = nfe::NormalizarParaNativo(bytes);
      std::string entrada = nfe::ConverterEntidadesXML(nativo, true, true);
      benchmark::DoNotOptimize(entrada.data());
    }
  }
  estado.SetBytesProcessed(estado.iterations() * TotalDeBytes());
}
BENCHMARK(BM_NormalizarEConverterEntidades);

// Counts the "&" bytes: one memchr pass, no output.
void BM_VarreduraMemchr(benchmark::State& estado) {
  for (auto _ : estado) {
    std::size_t ocorrencias = 0;
    for (const std::string& bytes : Arquivos()) {
      const char* p = bytes.data();
      const char* const fim = p + bytes.size();
      while (const void* achado = std::memchr(p, '&', static_cast<std::size_t>(fim - p))) {
        ++ocorrencias;
        p = static_cast<const char*>(achado) + 1;
      }
    }
    benchmark::DoNotOptimize(ocorrencias);
  }
  estado.SetBytesProcessed(estado.iterations() * TotalDeBytes());
}
BENCHMARK(BM_VarreduraMemchr);

}  // namespace

BENCHMARK_MAIN();
