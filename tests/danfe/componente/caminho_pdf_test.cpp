/*
 * Checks how the PDF folder and file name are built. The folder is trimmed and closed with one
 * separator, and falls back to a pdf folder beside the program when unset; the name comes from the
 * invoice's Id. Two parameterised suites share one table type of inputs and expected results, and
 * plain tests cover the fallback and the refused names.
 */
#include "danfe/componente/caminho_pdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "danfe/componente/componente_danfe.h"
#include "nfe/base/erros.h"
#include "nfe/base/plataforma.h"

namespace danfe {
namespace {

struct Caso {
  const char* entrada;
  const char* saida;
};

// GoogleTest finds this by its name and argument type and uses it to print a failing case; the
// quotes make blank inputs visible.
void PrintTo(const Caso& caso, std::ostream* os) { *os << "'" << caso.entrada << "'"; }

class BarraFinal : public ::testing::TestWithParam<Caso> {};

// Runs each case through the component's setter and through the free function, which must agree. "
// /srv/pdf " is trimmed and then gains its slash, while a blank input stays empty instead of
// becoming "/", the root folder.
TEST_P(BarraFinal, TrimmedWithOneTrailingSeparator) {
  TVexaNFeDANFeRL danfe;
  danfe.DefinirPathPDF(GetParam().entrada);
  EXPECT_EQ(danfe.PathPDFArmazenado(), GetParam().saida);
  EXPECT_EQ(ComBarraFinal(GetParam().entrada), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(Casos, BarraFinal,
                         ::testing::Values(Caso{" /srv/pdf ", "/srv/pdf/"}, Caso{"/srv/pdf/", "/srv/pdf/"},
                                           Caso{"pdf", "pdf/"}, Caso{"", ""}, Caso{"   ", ""},
                                           Caso{"/", "/"}));

TEST(PathPDF, AnEmptyFolderIsThePdfFolderBesideTheProgram) {
  // The expected folder comes from the running test program, so the test holds in whatever folder
  // it was built.
  const std::filesystem::path programa = nfe::CaminhoDoExecutavel();
  ASSERT_FALSE(programa.empty());
  const std::string pasta = nfe::TextoDoCaminho(programa.parent_path()) + "/";
  EXPECT_EQ(PastaDoPrograma(), pasta);

  TVexaNFeDANFeRL danfe;
  EXPECT_EQ(danfe.PathPDF(), pasta + "pdf/");
  danfe.DefinirPathPDF("  /srv/danfes ");
  EXPECT_EQ(danfe.PathPDF(), "/srv/danfes/");
  danfe.UsarSeparadorPathPDF = true;  // no sub-folder rules in this system
  EXPECT_EQ(danfe.PathPDF(), "/srv/danfes/");
}

class NomePDF : public ::testing::TestWithParam<Caso> {};

// One prefix is removed, in any letter case and wherever it stands: "NFeNFe1" keeps its second one
// and "123NFe" loses the one at its end.
TEST_P(NomePDF, TheKeyWithoutItsFirstNFe) {
  EXPECT_EQ(NomeArquivoPDF(GetParam().entrada), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NomePDF,
    ::testing::Values(Caso{"NFe35180311222333000181550010000012341000001234",
                           "35180311222333000181550010000012341000001234-nfe.pdf"},
                      Caso{"nFE123", "123-nfe.pdf"}, Caso{"123NFe", "123-nfe.pdf"},
                      Caso{"NFeNFe1", "NFe1-nfe.pdf"}, Caso{"123", "123-nfe.pdf"},
                      Caso{"", "-nfe.pdf"}));

TEST(NomeArquivoPDF, AnIdThatWouldLeaveTheFolderIsRefused) {
  // Both kinds of slash are refused, and so is a line break.
  EXPECT_THROW(NomeArquivoPDF("NFe../../etc/passwd"), nfe::EVexaNFeException);
  EXPECT_THROW(NomeArquivoPDF("NFe..\\..\\x"), nfe::EVexaNFeException);
  EXPECT_THROW(NomeArquivoPDF(std::string("NFe1\n2")), nfe::EVexaNFeException);
}

}  // namespace
}  // namespace danfe
