// Every real invoice of the test data loads, keeps its own bytes and reads the values
// printed in it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nfe/base/chave_acesso.h"
#include "nfe/base/texto.h"
#include "nfe/notas/componente_nfe.h"

namespace nfe {
namespace {

namespace fs = std::filesystem;

// The root comes from a macro the build must define as a string literal.
const fs::path kPasta = fs::path(QUELTRA_FIXTURES_DIR) / "nfe";
constexpr char kDeclaracao[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Binary mode keeps line endings as they are on disk, which the byte comparison below depends on.
// A file that can't be opened gives an empty string, not an error.
std::string Bytes(const fs::path& caminho) {
  std::ifstream fluxo(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(fluxo), std::istreambuf_iterator<char>()};
}

// Takes only files directly in the folder whose extension is exactly ".xml", in whatever order the
// file system lists them. A missing folder throws from directory_iterator.
std::vector<fs::path> Invoices() {
  std::vector<fs::path> arquivos;
  for (const auto& entrada : fs::directory_iterator(kPasta)) {
    if (entrada.path().extension() == ".xml") arquivos.push_back(entrada.path());
  }
  return arquivos;
}

TEST(Fixtures, EveryFileLoadsOneInvoiceWithItsOwnBytes) {
  const std::vector<fs::path> arquivos = Invoices();
  // Without a minimum, an empty folder would leave the loop with nothing to check and the test
  // would pass.
  ASSERT_GE(arquivos.size(), 17u);
  for (const fs::path& caminho : arquivos) {
    SCOPED_TRACE(caminho.filename().string());
    // A new component per file keeps the count at 1 and makes Items(0) the invoice just loaded.
    TVexaNFe vexa;
    ASSERT_TRUE(vexa.Notas.CarregarDeArquivo(caminho.string()));
    ASSERT_EQ(vexa.Notas.Count(), 1);
    const NotaFiscal& nota = vexa.Notas.Items(0);
    EXPECT_EQ(nota.ArquivoOrigem, caminho.string());
    EXPECT_TRUE(ChaveAcesso::DoId(nota.NFe.infNFe.ID)) << nota.NFe.infNFe.ID;
    EXPECT_DOUBLE_EQ(nota.NFe.infNFe.Versao(), 4.0);
    EXPECT_GE(nota.NFe.Det.Count(), 1);
    EXPECT_GT(nota.NFe.Total.ICMSTot.vNF, cur());

    // The stored text is the fixed declaration and then the file's own bytes from
    // after its declaration through the end of the processed invoice, so a signature
    // over them still verifies.
    const std::string bytes = Bytes(caminho);
    // Stays 0 when the file has no declaration; otherwise it points just past "?>", so a line
    // break after the declaration belongs to the expected text.
    std::size_t inicio = 0;
    if (bytes.starts_with("<?xml")) inicio = bytes.find("?>") + 2;
    // 10 is the length of "</nfeProc>", which puts the end after the closing tag and leaves out
    // any trailing line break.
    const std::size_t fim = bytes.find("</nfeProc>") + 10;
    // Comparing inside EXPECT_TRUE reports a mismatch without printing two whole invoices.
    EXPECT_TRUE(nota.TextoXML() == kDeclaracao + bytes.substr(inicio, fim - inicio));
    // Some samples were published without their signature.
    EXPECT_EQ(nota.TextoXMLAssinado().empty(), bytes.find("<Signature") == std::string::npos);
  }
}

// One row per sample, with values copied by hand from the file, so the reader is checked against
// something it did not produce itself.
struct Esperado {
  const char* arquivo;
  int nNF;
  const char* emitente;
  const char* destinatario;
  std::int32_t cMunEmit;
  // Written as a double for the table and turned into a currency value by cur() before the exact
  // comparison.
  double vNF;
  int itens;
  int duplicatas;
  int volumes;
  // Empty when the reader is expected to find no protocol number, as in the last row.
  const char* nProt;
};

void PrintTo(const Esperado& c, std::ostream* os) { *os << c.arquivo; }

class Valores : public ::testing::TestWithParam<Esperado> {};

// Covers one value from several groups of the invoice (identification, issuer, recipient, totals,
// items, billing, transport and protocol), so a group read from the wrong place shows up here.
TEST_P(Valores, ReadsTheValuesWrittenInTheFile) {
  const Esperado& e = GetParam();
  TVexaNFe vexa;
  // Stops the test on a failed load, since Items(0) below needs an item.
  ASSERT_TRUE(vexa.Notas.CarregarDeArquivo((kPasta / e.arquivo).string()));
  const TNFe& nfe = vexa.Notas.Items(0).NFe;
  EXPECT_EQ(nfe.Ide.nNF, e.nNF);
  EXPECT_EQ(nfe.Emit.xNome, e.emitente);
  EXPECT_EQ(nfe.Dest.xNome, e.destinatario);
  EXPECT_EQ(nfe.Emit.EnderEmit.cMun, e.cMunEmit);
  EXPECT_EQ(nfe.Total.ICMSTot.vNF, cur(e.vNF));
  EXPECT_EQ(nfe.Det.Count(), e.itens);
  EXPECT_EQ(nfe.Cobr.Dup.Count(), e.duplicatas);
  EXPECT_EQ(nfe.Transp.Vol.Count(), e.volumes);
  EXPECT_EQ(nfe.procNFe.nProt, e.nProt);
}

// The number can be cross-checked with the access key in a file name: in the first row the nine
// digits after 55 and 001 are 000001687, and nNF is 1687. The rows also vary the list sizes, from
// 1 to 41 items and from none to several duplicatas, so empty lists are covered too.
INSTANTIATE_TEST_SUITE_P(
    Arquivos, Valores,
    ::testing::Values(Esperado{"26180875335849000115550010000016871192213331-nfe.xml", 1687,
                               "Teste Produtos Médicos Ltda - ME",
                               "MEDICOS, HOSP, IMP. E EXP. LTDA", 2611606, 5780.00, 3, 2, 1,
                               "126180042806970"},
                      Esperado{"41170706117473000150550010000463202612756525-procNFe.xml", 46320,
                               "UNIMAKE SOLUCOES CORPORATIVAS LTDA",
                               "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
                               4118402, 84.90, 1, 0, 0, "141170000487910"},
                      Esperado{"35180834128745000152550010000476861118934859-nfe.xml", 47686,
                               "Alimentos Ltda.", "COMERCIAL LTDA", 3549102, 3251.92, 41, 1, 1,
                               "135180557351415"},
                      Esperado{"nfe_reforma_tributaria.xml", 664350, "Contribuinte A",
                               "Contribuinte B", 1504208, 164746.81, 1, 3, 1, "315230052780138"},
                      Esperado{"NFe35200159594315000157550010000000012062777161.xml", 1,
                               "TESTE - Simples Nacional",
                               "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL",
                               3501152, 14.00, 1, 0, 0, ""}));

}  // namespace
}  // namespace nfe
