// Included by the tests of code that takes the text searches' wide steps. CTest runs
// those test programs once more at each narrower level (QUELTRA_NIVEL_VETORIAL=simples
// or sse2), so the steps that this machine's processor would not pick are tested too.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

#include "nfe/xml/nivel_vetorial.h"

namespace nfe::teste {

class NivelVetorialDoAmbiente : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* pedido = std::getenv("QUELTRA_NIVEL_VETORIAL");
    if (pedido == nullptr || *pedido == '\0') return;
    const std::string_view nome(pedido);
    NivelVetorial nivel = NivelVetorial::kAvx2;
    if (nome == "simples") {
      nivel = NivelVetorial::kSimples;
    } else if (nome == "sse2") {
      nivel = NivelVetorial::kSse2;
    } else if (nome != "avx2") {
      FAIL() << "QUELTRA_NIVEL_VETORIAL: unknown level " << nome;
    }
    ASSERT_EQ(DefinirNivelVetorial(nivel), nivel) << "this processor cannot run level " << nome;
  }
};

inline ::testing::Environment* const kNivelVetorialDoAmbiente =
    ::testing::AddGlobalTestEnvironment(new NivelVetorialDoAmbiente);

}  // namespace nfe::teste
