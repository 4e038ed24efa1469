// The signing moment a document states, as the chain check reads it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "assinatura/momento.h"

namespace {

using namespace std::chrono;

// Gives MomentoDoTexto a table of texts and compares each result with the expected UTC instant, or
// with nullopt where the text must be refused.
TEST(MomentoDoTexto, ReadsTheLayoutsTimesAndRefusesAnythingElse) {
  struct Caso {
    const char* texto;
    std::optional<sys_seconds> esperado;
  };
  const sys_seconds dia{sys_days{year{2018} / 8 / 16}};
  // The offset is taken away to reach UTC: 16:28:18+01:30 is 14:58:18. Among the refused are a day
  // February lacks, hour 24 and an offset without its colon.
  const Caso casos[] = {
      {"2018-08-16T16:28:18-03:00", dia + hours{19} + minutes{28} + seconds{18}},
      {"2018-08-16T16:28:18+01:30", dia + hours{14} + minutes{58} + seconds{18}},
      {"2018-08-16T16:28:18Z", dia + hours{16} + minutes{28} + seconds{18}},
      {"2018-08-16T22:28:18", dia + hours{25} + minutes{28} + seconds{18}},  // Brasília: the next day in UTC
      {"2018-08-16", dia + hours{15}},  // noon in Brasília
      {"2018-02-30", std::nullopt},
      {"2018-08-16T24:00:00-03:00", std::nullopt},
      {"2018-08-16T16:28:18-0300", std::nullopt},
      {"2018-08-16 16:28:18", std::nullopt},
      {"16/08/2018", std::nullopt},
      {"", std::nullopt},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.texto);
    EXPECT_EQ(assinatura::MomentoDoTexto(caso.texto), caso.esperado);
  }
}

}  // namespace
