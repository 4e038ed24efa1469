/*
 * Keeps the level in one atomic that starts at the processor's own and is capped there on each
 * change.
 */
#include "nfe/xml/nivel_vetorial.h"

#include <algorithm>
#include <atomic>

namespace nfe {

namespace {

std::atomic<NivelVetorial>& Nivel() {
  static std::atomic<NivelVetorial> nivel{NivelVetorialDoProcessador()};
  return nivel;
}

}  // namespace

NivelVetorial NivelVetorialDoProcessador() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // SSE2 is part of every x86-64 processor, so only AVX2 needs asking.
  static const NivelVetorial nivel =
      __builtin_cpu_supports("avx2") ? NivelVetorial::kAvx2 : NivelVetorial::kSse2;
  return nivel;
#elif defined(__SSE2__)
  return NivelVetorial::kSse2;
#else
  return NivelVetorial::kSimples;
#endif
}

NivelVetorial NivelVetorialAtivo() { return Nivel().load(std::memory_order_relaxed); }

NivelVetorial DefinirNivelVetorial(NivelVetorial nivel) {
  // Relies on the enumerators running from narrowest to widest: kAvx2 asked of an SSE2 processor
  // gives kSse2.
  const NivelVetorial efetivo = std::min(nivel, NivelVetorialDoProcessador());
  Nivel().store(efetivo, std::memory_order_relaxed);
  return efetivo;
}

}  // namespace nfe
