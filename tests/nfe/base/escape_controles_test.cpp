// Outside text printed on one line: control characters visible, everything else as it
// was (a Windows path, accents, bytes that are no UTF-8).
#include "nfe/base/escape_controles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EscaparControles, WritesControlCharactersVisiblyAndKeepsTheRest) {
  struct Caso {
    std::string texto, escapado;
  };
  const Caso casos[] = {
      {"", ""},
      {"35180834128745000152550010000474281920007498",
       "35180834128745000152550010000474281920007498"},
      {"a\nerro: b", "a\\nerro: b"},
      {"999\t1\r\n", "999\\t1\\r\\n"},
      {std::string("nul\0fim", 7), "nul\\x00fim"},
      {"\x1b[31mvermelho\x7f", "\\x1b[31mvermelho\\x7f"},
      {"C:\\bkp\\nota.xml", "C:\\bkp\\nota.xml"},
      {"Jo\xc3\xa3o \xff", "Jo\xc3\xa3o \xff"},
  };
  for (const Caso& caso : casos)
    EXPECT_EQ(nfe::EscaparControles(caso.texto), caso.escapado) << caso.texto;
}

}  // namespace
