// Which wide steps the text searches take. The processor decides once, at first use;
// the tests lower the level to run the SSE2 and the plain steps as well, which a
// machine with AVX2 would otherwise never take, so every road is checked everywhere.
//
// The level is one process-wide setting, read with relaxed atomics: lowering it while
// another thread searches is safe (each search takes one road or another, all give the
// same answers), but it is meant to be set before the work starts.
#pragma once

namespace nfe {

enum class NivelVetorial { kSimples, kSse2, kAvx2 };

// The widest level the processor (and this build) can take.
NivelVetorial NivelVetorialDoProcessador();

// The level the searches take now: the processor's, unless lowered.
NivelVetorial NivelVetorialAtivo();

// Sets the level the searches take, capped at the processor's; returns the one in force.
NivelVetorial DefinirNivelVetorial(NivelVetorial nivel);

}  // namespace nfe
