/*
 * Checks two text helpers against small tables of cases: one trims a path and closes it with a
 * single backslash, the other reads up to a given number of raw bytes from a stream's current
 * position.
 */
#include "nfe/base/arquivo_texto.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace nfe {
namespace {

TEST(ComBarraFinal, TrimsAndEndsWithOneBackslash) {
  struct Caso {
    const char* caminho;
    const char* resultado;
  };
  const Caso casos[] = {
      {"  C:\\bkp\\pdf  ", "C:\\bkp\\pdf\\"},
      {"C:\\bkp\\", "C:\\bkp\\"},
      {" \t ", ""},
      {"", ""},
      {"pdf", "pdf\\"},
  };
  for (const auto& c : casos) EXPECT_EQ(ComBarraFinal(c.caminho), c.resultado) << c.caminho;
}

TEST(LerTextoDoFluxo, ReadsBytesUnchangedAndStopsAtTheEnd) {
  // The length is given because the NUL at index 1 would otherwise end the text there.
  const std::string bytes("a\0\r\n\xE7\xFF z", 8);
  struct Caso {
    std::size_t pular;
    std::size_t pedir;
    std::string esperado;
  };
  // From offset 2, asking for 100 gives the 6 bytes left; at offset 8 nothing is left.
  const Caso casos[] = {
      {0, 8, bytes}, {0, 3, bytes.substr(0, 3)}, {2, 100, bytes.substr(2)}, {0, 0, ""}, {8, 5, ""},
  };
  for (const auto& c : casos) {
    std::istringstream fluxo(bytes);
    fluxo.seekg(static_cast<std::streamoff>(c.pular));
    EXPECT_EQ(LerTextoDoFluxo(fluxo, c.pedir), c.esperado) << c.pular << "+" << c.pedir;
  }
}

}  // namespace
}  // namespace nfe
