/*
 * Follows XML bytes on their way into the program and back out: the encoding is decided from mark,
 * declaration and content, the bytes become native UTF-8 text without mark or declaration, and
 * that text is stored with one fixed UTF-8 declaration in front. Tables of literal cases pin down
 * each step, and round trips tie the steps together, so a change in detection shows up in the
 * conversions too. The last test repeats the round trip on the invoices in the fixtures directory,
 * which must exist and hold at least one .xml file.
 */
#include "nfe/xml/codificacao.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "nfe/base/erros.h"
#include "nfe/xml/xml_texto.h"
#include "nfe/xml/nivel_vetorial_teste.h"

namespace nfe {
namespace {

// Serves both as input and as the expected prefix of stored text, so it must match byte for byte
// what NormalizarParaUTF8 writes. Its 38 characters also matter to the DeclaraUTF8 cases, which
// count positions.
const std::string kDeclaracao = R"(<?xml version="1.0" encoding="UTF-8"?>)";
const std::string kBOM = "\xEF\xBB\xBF";
// Three characters in eight bytes (2 + 2 + 4), which tells a count of characters from a count of
// bytes.
const std::string kForaDo1252 = "Ωł\xF0\x9F\x98\x80";  // Greek, Polish, an emoji

TEST(DetectarCodificacao, DecidesAsXMLDoes) {
  struct Caso {
    std::string nome;
    std::string bytes;
    Codificacao codificacao;
  };
  // The invalid cases each break UTF-8 differently, and one bad sequence is enough to choose
  // Windows-1252 even against a UTF-8 declaration. In "Jo\xE3o" the byte E3 announces three bytes
  // but an "o" follows; C0 AF would be "/" spelt in two bytes; ED A0 80 would be the surrogate
  // U+D800.
  const Caso casos[] = {
      {"declared UTF-8", kDeclaracao + "<a>ção</a>", Codificacao::UTF8},
      {"byte-order mark", kBOM + "<a>ção</a>", Codificacao::UTF8},
      {"no declaration", "<a>Olá, açaí</a>", Codificacao::UTF8},
      {"declaration without encoding", "<?xml version=\"1.0\"?><a>é</a>", Codificacao::UTF8},
      {"single quotes", "<?xml version='1.0' encoding='iso-8859-1'?><a>\xE7</a>",
       Codificacao::Windows1252},
      {"blanks and case", "<?xml version = '1.0'\n  ENCODING = \"Windows-1252\" ?><a/>",
       Codificacao::Windows1252},
      {"Latin1", "<?xml version=\"1.0\" encoding=\"latin1\"?><a/>", Codificacao::Windows1252},
      {"invalid UTF-8 declared UTF-8", kDeclaracao + "<a>Jo\xE3o</a>", Codificacao::Windows1252},
      {"invalid UTF-8 undeclared", "<a>a\xE7\xE3o</a>", Codificacao::Windows1252},
      {"truncated sequence at the end", "<a/>\xC3", Codificacao::Windows1252},
      {"overlong form", "<a>\xC0\xAF</a>", Codificacao::Windows1252},
      {"encoded surrogate", "<a>\xED\xA0\x80</a>", Codificacao::Windows1252},
      {"mark wins over declaration", kBOM + "<?xml version='1.0' encoding='ISO-8859-1'?><a>é</a>",
       Codificacao::UTF8},
      {"UTF8 spelling", "<?xml version=\"1.0\" encoding=\"UTF8\"?><a>é</a>", Codificacao::UTF8},
      {"characters outside the code page", "<a>" + kForaDo1252 + "</a>", Codificacao::UTF8},
  };
  for (const auto& c : casos) EXPECT_EQ(DetectarCodificacao(c.bytes), c.codificacao) << c.nome;
}

TEST(DetectarCodificacao, RefusesOtherEncodingsNamingThem) {
  struct Caso {
    std::string bytes;
    std::string nome;
  };
  // The UTF-16 case gives its length of 10 because it holds NUL bytes; without it the string would
  // end after "<". It has no declaration, so the name in the message has to come from the leading
  // FF FE.
  const Caso casos[] = {
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>", "Shift_JIS"},
      {"<?xml version='1.0' encoding='ISO-8859-15'?><a/>", "ISO-8859-15"},
      {std::string("\xFF\xFE<\0a\0/\0>\0", 10), "UTF-16"},
  };
  for (const auto& c : casos) {
    try {
      DetectarCodificacao(c.bytes);
      // Reached only when nothing was thrown; without it an accepted encoding would pass
      // unnoticed.
      ADD_FAILURE() << c.nome;
    } catch (const EVexaNFeException& e) {
      EXPECT_EQ(e.what(), "Codificação de caracteres \"" + c.nome +
                              "\" não suportada no arquivo XML (aceitas: UTF-8, ISO-8859-1 e "
                              "Windows-1252)");
    }
    EXPECT_THROW(NormalizarParaNativo(c.bytes), EVexaNFeException) << c.nome;
  }
}

TEST(NormalizarParaNativo, DecodesToUTF8AndDropsMarkAndDeclaration) {
  struct Caso {
    std::string nome;
    std::string bytes;
    std::string nativo;
  };
  // Only the declaration goes; the line break after it stays. Bytes 80 to 9F follow Windows-1252
  // even under an ISO-8859-1 label, and 81, which has no character there, becomes U+0081 (C2 81).
  // An instruction whose name merely begins with "xml" is not a declaration and is kept.
  const Caso casos[] = {
      {"declaration and line break", kDeclaracao + "\r\n<a>ção</a>", "\r\n<a>ção</a>"},
      {"byte-order mark", kBOM + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>ç</a>",
       "\n<a>ç</a>"},
      {"no declaration, accented UTF-8", "<a>Olá, açaí</a>", "<a>Olá, açaí</a>"},
      {"single-quoted declaration", "<?xml version='1.0' encoding='utf-8'?><a>ç</a>", "<a>ç</a>"},
      {"ISO-8859-1 with ç", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>a\xE7\xE3o</a>",
       "<a>ação</a>"},
      {"Windows-1252 block", "<?xml version='1.0' encoding='windows-1252'?>\x80\x93\x9F\x81",
       "€“Ÿ\xC2\x81"},
      {"invalid UTF-8 falls back", kDeclaracao + "<a>Jo\xE3o \x80</a>", "<a>João €</a>"},
      {"outside Windows-1252", kDeclaracao + "<a>" + kForaDo1252 + "</a>",
       "<a>" + kForaDo1252 + "</a>"},
      {"other instruction stays", "<?xml-stylesheet href='a'?><a/>",
       "<?xml-stylesheet href='a'?><a/>"},
      {"empty", "", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(NormalizarParaNativo(c.bytes), c.nativo) << c.nome;
    EXPECT_TRUE(UTF8Valido(NormalizarParaNativo(c.bytes))) << c.nome;
    // The view gives the same text, whether it lies in the bytes or in the buffer.
    std::string apoio = "left over from an earlier text";
    // The result may point into apoio or into c.bytes, so both must outlive it. Starting with old
    // content in the buffer shows that none of it leaks into the result.
    EXPECT_EQ(NormalizarParaNativo(c.bytes, apoio), c.nativo) << c.nome;
  }
}

// The check skips ASCII many bytes at a time; whatever the length, it must stop at
// the end of the bytes it is given (an exactly sized buffer shows an overrun under
// the address sanitizer, where a string's closing NUL would hide it).
TEST(UTF8Valido, ReadsNoFurtherThanTheBytesGiven) {
  for (std::size_t n = 0; n <= 100; ++n) {
    // C3 opens a two-byte sequence, so as the last byte it is cut short and the text must be
    // invalid. A check that read one byte further could take whatever lies there for the missing
    // half.
    for (const char ultimo : {'a', '\xC3'}) {
      const std::unique_ptr<char[]> bytes(new char[n]);
      std::fill(bytes.get(), bytes.get() + n, 'a');
      if (n > 0) bytes[n - 1] = ultimo;
      // With n == 0 neither last byte is written, so both rounds test the empty text, which is
      // valid.
      EXPECT_EQ(UTF8Valido(std::string_view(bytes.get(), n)), n == 0 || ultimo == 'a') << n;
    }
  }
}

TEST(NormalizarParaUTF8, PutsTheOneTrueDeclarationInFront) {
  struct Caso {
    std::string nome;
    std::string texto;
    std::string normalizado;
  };
  const Caso casos[] = {
      {"no declaration", "<a>ção</a>", kDeclaracao + "<a>ção</a>"},
      {"already normalised", kDeclaracao + "\n<a/>", kDeclaracao + "\n<a/>"},
      {"declaration naming another encoding", "<?xml version='1.0' encoding='ISO-8859-1'?>\r\n<a/>",
       kDeclaracao + "\r\n<a/>"},
      {"lower-case declaration", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>",
       kDeclaracao + "<a/>"},
      {"byte-order mark", kBOM + "<a/>", kDeclaracao + "<a/>"},
      {"outside Windows-1252", kForaDo1252, kDeclaracao + kForaDo1252},
      {"empty", "", kDeclaracao},
  };
  for (const auto& c : casos) {
    const std::string uma = NormalizarParaUTF8(c.texto);
    EXPECT_EQ(uma, c.normalizado) << c.nome;
    // Normalising twice must change nothing: the declaration put in front the first time is
    // replaced by itself, not doubled.
    EXPECT_EQ(NormalizarParaUTF8(uma), uma) << c.nome;
    // A text known to hold no "<?" is normalised the same without the search.
    if (c.texto.find("<?") == std::string::npos) {
      // The byte-order mark case comes through here as well, so this variant still has to drop a
      // mark; only the search for a declaration is spared.
      EXPECT_EQ(NormalizarParaUTF8SemInstrucoes(c.texto), uma) << c.nome;
    }
  }
}

TEST(NormalizarParaUTF8, StoredTextReadsBackToTheSameNativeText) {
  // One file for each way of reaching native text: declared UTF-8, declared ISO-8859-1, a
  // byte-order mark, and undeclared bytes that are not valid UTF-8.
  const std::string arquivos[] = {
      kDeclaracao + "\n<a>" + kForaDo1252 + " ção</a>",
      "<?xml version='1.0' encoding='ISO-8859-1'?>\n<a>\xE7\xE3\x80</a>",
      kBOM + "<a>" + kForaDo1252 + "</a>",
      "<a>Jo\xE3o</a>",
  };
  for (const std::string& bytes : arquivos) {
    const std::string nativo = NormalizarParaNativo(bytes);
    const std::string armazenado = NormalizarParaUTF8(nativo);
    EXPECT_EQ(armazenado.substr(0, kDeclaracao.size()), kDeclaracao);
    // The encoding of the original file no longer matters here, since the stored form is UTF-8 and
    // says so.
    EXPECT_EQ(NormalizarParaNativo(armazenado), nativo) << bytes;
  }
}

TEST(Conversoes1252, EveryByteSurvivesTheRoundTrip) {
  std::string todos;
  // The counter is an int because an eight-bit one could never reach 256. Byte 0 is included, so
  // the conversions may not stop at a NUL.
  for (int b = 0; b < 256; ++b) todos += static_cast<char>(b);
  const std::string utf8 = AnsiParaUTF8(todos);
  EXPECT_TRUE(UTF8Valido(utf8));
  EXPECT_EQ(UTF8ParaAnsi(utf8), todos);
}

TEST(Conversoes1252, MapsTheCodePageBothWays) {
  struct Caso {
    std::string ansi;
    std::string utf8;
  };
  // The five bytes without a character in the code page (81, 8D, 8F, 90, 9D) pass through as the
  // code points of the same number, which keeps the mapping reversible.
  const Caso casos[] = {
      {"A", "A"},           {"\x80", "€"},
      {"\x81", "\xC2\x81"}, {"\x8D\x8F\x90\x9D", "\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {"\x9F", "Ÿ"},        {"\x85\x99", "…™"},
      {"\xA0", "\xC2\xA0"}, {"\xE7\xC7\xFF", "çÇÿ"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(AnsiParaUTF8(c.ansi), c.utf8) << c.utf8;
    EXPECT_EQ(UTF8ParaAnsi(c.utf8), c.ansi) << c.utf8;
  }
}

TEST(Conversoes1252, UTF8WithoutACodePageFormBecomesQuestionMarks) {
  // One question mark stands for each character, not each byte: the eight bytes of kForaDo1252
  // give three, while "ç" (C3 A7) has a form and becomes E7.
  EXPECT_EQ(UTF8ParaAnsi("a" + kForaDo1252 + "ç"), std::string("a???\xE7"));
  EXPECT_EQ(UTF8ParaAnsi("\xC2\x80"), "?");       // U+0080 is a control; byte 0x80 is the euro
  EXPECT_EQ(UTF8ParaAnsi("Jo\xE3o"), "Jo\xE3o");  // not UTF-8: taken as the code page already
  EXPECT_EQ(UTF8ParaAnsi(""), "");
}

TEST(DeclaraUTF8, LooksOnlyForTheExactFormInTheFirst50Characters) {
  struct Caso {
    std::string texto;
    bool declara;
  };
  // Letter case is free, but double quotes, the hyphen and the lack of blanks around "=" are
  // required. After 40 blanks the encoding starts at character 60, out of reach. After twelve "é"
  // it ends at character 48 but byte 60, so a limit counted in bytes would miss it.
  const Caso casos[] = {
      {kDeclaracao + "<a/>", true},
      {"<?xml version=\"1.0\" ENCODING=\"Utf-8\"?>", true},
      {"<?xml version='1.0' encoding='UTF-8'?>", false},
      {std::string(40, ' ') + kDeclaracao, false},
      {"<?xml version=\"1.0\" encoding = \"UTF-8\"?>", false},
      {"<?xml version=\"1.0\" encoding=\"utf8\"?>", false},
      // Twelve two-byte letters: 50 characters but 62 bytes.
      {"éééééééééééé" + kDeclaracao, true},
      {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(DeclaraUTF8(c.texto), c.declara) << c.texto;
}

TEST(NormalizarParaNativo, RealInvoicesBecomeValidUTF8WithTheirOwnBytes) {
  int arquivos = 0;
  for (const auto& entrada :
       std::filesystem::directory_iterator(std::string(QUELTRA_FIXTURES_DIR) + "/nfe")) {
    if (entrada.path().extension() != ".xml") continue;
    // Binary mode keeps line breaks as they are in the file, since the comparisons below are byte
    // for byte.
    std::ifstream arquivo(entrada.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(arquivo), {}};
    const std::string nativo = NormalizarParaNativo(bytes);
    EXPECT_TRUE(UTF8Valido(nativo)) << entrada.path();
    if (UTF8Valido(bytes)) {
      // RemoverDeclaracaoXML cuts the first instruction whatever its name, so this equality needs
      // fixtures whose first instruction, if there is one, is the XML declaration.
      EXPECT_EQ(nativo, RemoverDeclaracaoXML(bytes)) << entrada.path();
    }
    EXPECT_EQ(NormalizarParaNativo(NormalizarParaUTF8(nativo)), nativo) << entrada.path();
    ++arquivos;
  }
  // A directory without invoices would otherwise let the test pass having checked nothing.
  EXPECT_GT(arquivos, 0);
}

}  // namespace
}  // namespace nfe
