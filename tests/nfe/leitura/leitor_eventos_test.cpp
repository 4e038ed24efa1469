/*
 * Checks how fiscal event XML is recognised, read and made ready for storage. Fixture files are
 * read as raw bytes, then passed on whole, re-encoded, or spliced into larger documents built in
 * memory. DocumentoDeEventos is asked only about the root; LerEventosDoArquivo gives each event
 * with the XML to be stored for it; LerEventos gives the events alone, also out of an invoice. The
 * expected values are literals taken from the fixtures, so a changed fixture needs its
 * expectations changed with it.
 */
#include "nfe/leitura/leitor_eventos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace nfe {
namespace {

namespace fs = std::filesystem;

const fs::path kEventos = fs::path(QUELTRA_FIXTURES_DIR) / "eventos";
// Part of a fixture's file name as well as the key expected inside it.
constexpr const char* kChave = "35180834128745000152550010000476781421693968";
// The key shared by the requests and answers of both batch fixtures.
constexpr const char* kOutra = "35180834128745000152550010000476121675985748";
// Serves both as an expected prefix and as a length to cut: the fixtures spliced or re-encoded
// below must begin with exactly these bytes, with no byte order mark ahead.
constexpr std::string_view kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string Ler(const fs::path& caminho) {
  // Binary mode keeps line endings as they are on disk, since stored XML is compared byte for
  // byte. A file that can't be opened gives an empty string.
  std::ifstream entrada(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(entrada), {}};
}

// From the first `inicio` through the last `fim`: the elements of a batch.
std::string Entre(const std::string& texto, const std::string& inicio, const std::string& fim) {
  // `inicio` must occur: otherwise `a` is npos and substr throws std::out_of_range.
  const std::size_t a = texto.find(inicio);
  // In "<l><e>1</e><e>2</e></l>", from "<e>" through "</e>", a is 3 and the last end tag is at 15,
  // so 15 + 4 - 3 = 16 characters are taken: both elements without the wrapper.
  return texto.substr(a, texto.rfind(fim) + fim.size() - a);
}

int Vezes(const std::string& texto, const std::string& parte) {
  int n = 0;
  // Stepping by one character also counts overlapping matches: "aa" occurs twice in "aaa".
  for (std::size_t p = texto.find(parte); p != std::string::npos; p = texto.find(parte, p + 1)) ++n;
  return n;
}

struct CasoRaiz {
  // Becomes the suffix of the test's name, so it must be unique and hold only what GoogleTest
  // accepts there, such as letters and digits.
  const char* nome;
  std::string inicio;
  bool eventos;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const CasoRaiz& caso, std::ostream* os) { *os << caso.nome; }

class Raiz : public ::testing::TestWithParam<CasoRaiz> {};

TEST_P(Raiz, OnlyADocumentWhoseRootIsAnEventsOneHoldsEvents) {
  EXPECT_EQ(DocumentoDeEventos(GetParam().inicio), GetParam().eventos);
}

// The inputs are mostly unclosed beginnings, so the answer has to come from the root's start tag
// alone. A root named inside a comment doesn't count, nor does an event further down an invoice,
// and the name must match whole: "<eventos>" and the cut "<procEventoNF" are both refused.
INSTANTIATE_TEST_SUITE_P(
    Casos, Raiz,
    ::testing::Values(
        CasoRaiz{"ProcEvento", "<procEventoNFe versao=\"1.00\" xmlns=\"x\"><evento", true},
        CasoRaiz{"AfterBomDeclarationAndComment",
                 "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- <nfeProc> -->\n<procEventoNFe>",
                 true},
        CasoRaiz{"RequestBatch", "<envEvento versao=\"1.00\">", true},
        CasoRaiz{"AnswerBatch", "<retEnvEvento versao=\"1.00\">", true},
        CasoRaiz{"LoneRequest", "<evento versao=\"1.00\">", true},
        CasoRaiz{"LoneAnswer", "<retEvento versao=\"1.00\">", true},
        CasoRaiz{"ProcessedInvoiceCarryingEvents",
                 "<nfeProc versao=\"4.00\"><NFe><infNFe>...<retEvento>", false},
        CasoRaiz{"BareInvoice", "<?xml version=\"1.0\"?><NFe xmlns=\"x\">", false},
        CasoRaiz{"ALongerName", "<eventos>", false},
        CasoRaiz{"NameCutByTheStart", "<procEventoNF", false},
        CasoRaiz{"NoXml", "procEventoNFe", false}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST(LeitorEventos, AProcEventoIsReadFromItsRequestAndAnswerAndStoredAsTheFileReadsUpToItsEndTag) {
  const std::string bytes = Ler(kEventos / (std::string(kChave) + "-procEventoNFe.xml"));
  const std::vector<EventoArquivado> eventos = LerEventosDoArquivo(bytes);
  ASSERT_EQ(eventos.size(), 1u);
  const EventoNFe& e = eventos[0].evento;
  EXPECT_EQ(e.chNFe, kChave);
  EXPECT_EQ(e.tpEvento, 110111);
  EXPECT_EQ(e.nSeqEvento, 1);
  EXPECT_EQ(e.dhEvento, "2018-08-10T09:15:00-03:00");
  EXPECT_EQ(e.cStat, 135);
  // The request's detEvento names the authorisation's protocol: never the event's.
  EXPECT_EQ(e.nProt, "135180000111111");
  EXPECT_EQ(e.dhRegEvento, "2018-08-10T09:15:07-03:00");
  EXPECT_EQ(e.xMotivo, "Evento registrado e vinculado a NF-e");
  EXPECT_TRUE(e.Registrado());
  // The next line drops one byte, which must be the newline after the end tag and not a part of
  // the tag.
  ASSERT_EQ(bytes.back(), '\n');
  EXPECT_EQ(eventos[0].xml, bytes.substr(0, bytes.size() - 1));
}

TEST(LeitorEventos, AWindows1252FileIsStoredAsUTF8WithTheFixedDeclaration) {
  std::string bytes = Ler(kEventos / "carta-correcao-procEventoNFe.xml");
  const std::string utf8 = "Correção";
  const std::size_t p = bytes.find(utf8);
  ASSERT_NE(p, std::string::npos);
  std::string ansi = bytes;
  // Each accented letter takes two bytes in UTF-8 and one here. This replacement comes before the
  // declaration's, because `p` was measured in the original text and the longer declaration would
  // shift it.
  ansi.replace(p, utf8.size(), "Corre\xE7\xE3o");
  ansi.replace(0, kDeclaracao.size(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
  const std::vector<EventoArquivado> eventos = LerEventosDoArquivo(ansi);
  ASSERT_EQ(eventos.size(), 1u);
  // Decoding and restoring the declaration must give back the fixture exactly, byte for byte.
  EXPECT_EQ(eventos[0].xml, bytes);
  EXPECT_EQ(eventos[0].evento.tpEvento, 110110);
}

// A batch of requests and the batch of their answers, side by side under one root: each
// answer pairs with its own request (they come in another order), and each pair is
// stored as one procEventoNFe of their bytes.
TEST(LeitorEventos, RequestsAndAnswersArePairedByKeyTypeAndSequenceWhereverTheyLie) {
  const std::string pedidos = Ler(kEventos / "lote-envEvento.xml");
  const std::string respostas = Ler(kEventos / "lote-retEnvEvento.xml");
  // The requests all come before the answers, so no answer lies next to its request. The root also
  // declares the namespace that the elements had from their batches.
  const std::string juntos = "<lote xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
                             Entre(pedidos, "<evento ", "</evento>") +
                             Entre(respostas, "<retEvento ", "</retEvento>") + "</lote>";
  const std::vector<EventoArquivado> eventos = LerEventosDoArquivo(juntos);
  ASSERT_EQ(eventos.size(), 2u);
  // Listed in the order of the requests. Both events have the same key and sequence 1, so the type
  // is what tells the pairs apart.
  const struct {
    int tpEvento;
    const char* nProt;
    const char* dhEvento;
  } esperados[] = {{210200, "891180000000001", "2018-08-15T10:00:00-03:00"},
                   {210210, "891180000000002", "2018-08-14T08:30:00-03:00"}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const EventoNFe& e = eventos[i].evento;
    EXPECT_EQ(e.chNFe, kOutra);
    EXPECT_EQ(e.tpEvento, esperados[i].tpEvento);
    EXPECT_EQ(e.nProt, esperados[i].nProt);
    EXPECT_EQ(e.dhEvento, esperados[i].dhEvento);
    EXPECT_EQ(e.cStat, 135);
    const std::string& xml = eventos[i].xml;
    // The namespace stands on the new wrapper, ahead of the request.
    EXPECT_TRUE(xml.starts_with(
        std::string(kDeclaracao) +
        "<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento "))
        << xml;
    EXPECT_TRUE(xml.ends_with("</retEvento></procEventoNFe>")) << xml;
    const std::string tipo = "<tpEvento>" + std::to_string(e.tpEvento) + "</tpEvento>";
    // The request's and the answer's own, and no other.
    EXPECT_EQ(Vezes(xml, tipo), 2) << xml;
    // The first and the last occurrence being the same means one request only.
    EXPECT_EQ(xml.find("<evento "), xml.rfind("<evento ")) << xml;
    EXPECT_NE(xml.find(esperados[i].nProt), std::string::npos);
    // 1 - i is the other event's index, so a protocol taken from the wrong answer fails here.
    EXPECT_EQ(xml.find(esperados[1 - i].nProt), std::string::npos);
  }
}

TEST(LeitorEventos, ABatchAloneGivesOneEventPerElementEachUnderTheNamespaceItInherited) {
  const struct {
    const char* arquivo;
    const char* elemento;
    // A request alone has no answer to take a status from, and cStat stays 0.
    int cStat;
  } casos[] = {{"lote-envEvento.xml", "<evento", 0}, {"lote-retEnvEvento.xml", "<retEvento", 135}};
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.arquivo);
    const std::vector<EventoArquivado> eventos = LerEventosDoArquivo(Ler(kEventos / caso.arquivo));
    ASSERT_EQ(eventos.size(), 2u);
    for (const EventoArquivado& a : eventos) {
      EXPECT_EQ(a.evento.chNFe, kOutra);
      EXPECT_EQ(a.evento.nSeqEvento, 1);
      EXPECT_EQ(a.evento.cStat, caso.cStat);
      // The inherited xmlns is written ahead of the element's own versao, so the stored element
      // stands without its batch.
      EXPECT_TRUE(
          a.xml.starts_with(std::string(kDeclaracao) + caso.elemento +
                            " xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">"))
          << a.xml;
    }
    // Differing types show that the two results are not one element read twice.
    EXPECT_NE(eventos[0].evento.tpEvento, eventos[1].evento.tpEvento);
  }
}

// What an nfeProc carries after its protNFe: the events it holds, whole procEventoNFe
// or answer alone, and nothing of the invoice (its protNFe holds a cStat and nProt too).
TEST(LeitorEventos, AnInvoicesOwnEventsAreReadAndNothingOfItsProtocol) {
  const std::string proc = Ler(kEventos / (std::string(kChave) + "-procEventoNFe.xml"));
  const std::string resposta =
      Entre(Ler(kEventos / "lote-retEnvEvento.xml"), "<retEvento ", "</retEvento>");
  // The protocol's 135180000000001 and 100 are bait: an event that took them would fail below. The
  // procEventoNFe goes in without its declaration and final newline, since a declaration may stand
  // only at the start of a document.
  const std::string nota =
      "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe/>"
      "<protNFe versao=\"4.00\"><infProt><chNFe>" +
      std::string(kChave) +
      "</chNFe><nProt>135180000000001</nProt><cStat>100</cStat></infProt></protNFe>" +
      proc.substr(kDeclaracao.size(), proc.size() - kDeclaracao.size() - 1) + resposta +
      "</nfeProc>";
  const std::vector<EventoNFe> eventos = LerEventos(nota);
  // One whole procEventoNFe and the two answers of the batch.
  ASSERT_EQ(eventos.size(), 3u);
  EXPECT_EQ(eventos[0].tpEvento, 110111);
  EXPECT_EQ(eventos[0].nProt, "135180000111111");
  EXPECT_FALSE(eventos[0].proc.empty());
  EXPECT_EQ(eventos[1].chNFe, kOutra);
  EXPECT_TRUE(eventos[1].pedido.empty());
  // The answers keep their own order: this protocol, paired with the first request in the test
  // above, comes last here.
  EXPECT_EQ(eventos[2].nProt, "891180000000001");
}

// A reference that names no character in an answer's text is no reason to lose the
// event, nor the invoice that carries it.
TEST(LeitorEventos, ATextWithABadReferenceIsKeptAsWritten) {
  const std::string resposta =
      "<retEvento versao=\"1.00\"><infEvento><cStat>135</cStat><xMotivo> Evento &#xZZ; "
      "registrado </xMotivo><chNFe>" +
      std::string(kChave) +
      "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></retEvento>";
  const std::vector<EventoNFe> eventos = LerEventos(resposta);
  ASSERT_EQ(eventos.size(), 1u);
  // The blanks around the text are trimmed even though its reference can't be decoded.
  EXPECT_EQ(eventos[0].xMotivo, "Evento &#xZZ; registrado");
  EXPECT_EQ(eventos[0].cStat, 135);
}

}  // namespace
}  // namespace nfe
