/*
 * Counts finished inputs and redraws one stderr line from the average rate since construction.
 * Avancar counts even when nothing is shown.
 */
#include "cli/progresso.h"

#include <cstdio>

#include "nfe/base/plataforma.h"

namespace cli {

Progresso::Progresso(std::int64_t total, AoInterromper aoInterromper)
    : total_(total), ativo_(total > 1 && nfe::EhTerminal(stderr)), aoInterromper_(aoInterromper),
      inicio_(std::chrono::steady_clock::now()) {}

void Progresso::Avancar() {
  ++feitos_;
  if (!ativo_) return;
  const auto agora = std::chrono::steady_clock::now();
  if (feitos_ < total_ && agora - ultimo_ < std::chrono::milliseconds(200)) return;
  ultimo_ = agora;
  const double segundos = std::chrono::duration<double>(agora - inicio_).count();
  const double taxa = segundos > 0 ? static_cast<double>(feitos_) / segundos : 0.0;
  // With 50 of 200 done in 10 s the rate is 5/s, so 150 / 5 gives 30 s left.
  const double restante = taxa > 0 ? static_cast<double>(total_ - feitos_) / taxa : 0.0;
  std::fprintf(stderr, "\r%lld/%lld  %.1f/s  faltam %.0f s   ", static_cast<long long>(feitos_),
               static_cast<long long>(total_), taxa, restante);
  if (feitos_ >= total_) std::fputc('\n', stderr);
}

void Progresso::Interromper() {
  // After the last input Avancar has already ended the line, so there is nothing to leave or
  // clear.
  if (!ativo_ || feitos_ == 0 || feitos_ >= total_) return;
  if (aoInterromper_ == AoInterromper::Apagar) {
    std::fputs("\r\033[K", stderr);
  } else {
    std::fputc('\n', stderr);
  }
}

}  // namespace cli
