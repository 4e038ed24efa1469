/*
 * Holds the decoding and escaping of entities, hexadecimal references, the splitting off of the
 * declaration and the search for a signature to their exact rules. Slow reference versions come
 * first, written as plain successive replacements; the one-pass routines must agree with them on
 * random text and, for the entity table, on real invoices. Literal tables fix the expected
 * results, and for field decoding they check the reference as well. Decoding errors are turned
 * into text, so that a failure can be compared like any other result.
 */
#include "nfe/xml/xml_texto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "nfe/xml/codificacao.h"
#include "nfe/base/erros.h"
#include "nfe/base/texto.h"
#include "nfe/xml/nivel_vetorial_teste.h"

namespace nfe {
namespace {

// ---- The rules word for word, to hold the one-pass routines against. ----

std::string SubstituirTodos(std::string texto, const std::string& de, const std::string& para) {
  // The search goes on after each match in the input and never looks at what was inserted, so one
  // call turns "&amp;amp;" into "&amp;" and not into "&". The searched text must not be empty: i
  // would then stop advancing and the loop would not end.
  std::string saida;
  std::size_t i = 0;
  for (std::size_t p; (p = texto.find(de, i)) != std::string::npos; i = p + de.size()) {
    saida += texto.substr(i, p - i) + para;
  }
  return saida + texto.substr(i);
}

std::string EntidadesLiteral(std::string texto) {
  // The order is part of the rule. With "&amp;" first, "&amp;aacute;" becomes "&aacute;" and then
  // "á" in a later step, while "&amp;amp;" stops at "&amp;" because its step is over.
  const std::pair<const char*, const char*> passos[] = {
      {"&amp;", "&"},    {"&lt;", "<"},     {"&gt;", ">"},     {"&quot;", "\""},  {"&#39;", "'"},
      {"&aacute;", "á"}, {"&Aacute;", "Á"}, {"&acirc;", "â"},  {"&Acirc;", "Â"},  {"&atilde;", "ã"},
      {"&Atilde;", "Ã"}, {"&agrave;", "à"}, {"&Agrave;", "À"}, {"&eacute;", "é"}, {"&Eacute;", "É"},
      {"&ecirc;", "ê"},  {"&Ecirc;", "Ê"},  {"&iacute;", "í"}, {"&Iacute;", "Í"}, {"&oacute;", "ó"},
      {"&Oacute;", "Ó"}, {"&otilde;", "õ"}, {"&Otilde;", "Õ"}, {"&ocirc;", "ô"},  {"&Ocirc;", "Ô"},
      {"&uacute;", "ú"}, {"&Uacute;", "Ú"}, {"&uuml;", "ü"},   {"&Uuml;", "Ü"},   {"&ccedil;", "ç"},
      {"&Ccedil;", "Ç"}, {"&apos;", "'"},
  };
  for (const auto& [de, para] : passos) texto = SubstituirTodos(texto, de, para);
  return texto;
}

// Value or error message, so that both outcomes can be compared.
std::string CampoLiteral(std::string texto) {
  try {
    // Basic entities come before references, so the "&" decoded from "&amp;#xE9;" can begin a
    // reference in the loop below.
    for (const auto& [de, para] :
         {std::pair{"&amp;", "&"}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
          std::pair{"&quot;", "\""}, std::pair{"&#39;", "'"}}) {
      texto = SubstituirTodos(texto, de, para);
    }
    // Each round searches again from the start, because a decoded character can complete a new
    // reference: "&#x26;#x41;" becomes "&#x41;" and then "A". The loop ends because a reference is
    // longer than the character it names, so the text shrinks every time.
    for (std::size_t a; (a = texto.find("&#x")) != std::string::npos;) {
      std::size_t b = texto.find(';', a);
      // Without a ";" the reference takes the rest of the text, down to its last character.
      if (b == std::string::npos) b = texto.size() - 1;
      const std::string e = texto.substr(a, b - a + 1);
      // Every copy of the reference is replaced at once. In "&#x42; &#x41&#x42;" the first round
      // gives "B &#x41B", and the second reads 41B, the letter "Л". Removing each "&#x" inside the
      // reference likewise turns "&#x41&#x42;" into the digits 4142.
      texto = SubstituirTodos(
          texto, e, HexParaTexto(SubstituirTodos(SubstituirTodos(e, "&#x", ""), ";", "")));
    }
    // Trimming comes last, so a space written as a reference at either end is removed too:
    // "&#x20;a" gives "a".
    return std::string(Aparar(texto));
  } catch (const EConvertError& e) {
    return std::string("error: ") + e.what();
  }
}

// Gives the routine under test the same wrapping as CampoLiteral, so that value and error message
// compare directly. Any other kind of exception escapes and fails the test.
std::string CampoRapido(const std::string& texto) {
  try {
    return DecodificarTextoCampo(texto);
  } catch (const EConvertError& e) {
    return std::string("error: ") + e.what();
  }
}

// Joins between zero and maximo pieces, so the limit counts pieces and not bytes. The list must
// not be empty, since size() - 1 would wrap round to a huge index.
std::string Aleatorio(std::mt19937& gerador, const std::vector<std::string>& pedacos, int maximo) {
  std::uniform_int_distribution<int> tamanho(0, maximo);
  std::uniform_int_distribution<std::size_t> qual(0, pedacos.size() - 1);
  std::string texto;
  for (int n = tamanho(gerador); n > 0; --n) texto += pedacos[qual(gerador)];
  return texto;
}

// ---- DecodificarTextoCampo and HexParaTexto ----

TEST(DecodificarTextoCampo, DecodesBasicEntitiesAndHexReferencesThenTrims) {
  struct Caso {
    const char* valor;
    const char* texto;
  };
  const Caso casos[] = {
      {"  Caf&#xE9; &amp; Cia \r\n", "Café & Cia"},
      {"a&#x41", "aA"},              // a reference without ";" runs to the end
      {"&amp;lt;b&amp;gt;", "<b>"},  // "&amp;" goes first
      {"&quot;x&#39;", "\"x'"},
      {"&#x20AC; 10", "€ 10"},
      {"x&#xA;y", "x\ny"},
      {"&#x1F600;&#x3A9;&#x142;", "\xF0\x9F\x98\x80Ωł"},
      {"&amp;#xE9;", "é"},            // the decoded "&" starts a reference
      {"&#x26;#x41;", "A"},           // so does a referenced "&"
      {"&#x42; &#x41&#x42;", "B Л"},  // every copy goes before the next search
      {"&#x41&#x42;", "䅂"},          // one reference up to the first ";"
      {"a&#x;b", "ab"},
      {"&aacute; &#233; &#X41; &amp", "&aacute; &#233; &#X41; &amp"},
      {"", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(DecodificarTextoCampo(c.valor), c.texto) << c.valor;
    // Running the reference on the same table shows that the rule the random test relies on gives
    // these results too.
    EXPECT_EQ(CampoLiteral(c.valor), c.texto) << "literal rule: " << c.valor;
  }
}

TEST(DecodificarTextoCampo, RaisesForReferencesThatNameNoCharacter) {
  struct Caso {
    const char* valor;
    const char* digitos;
  };
  // The values fail for different reasons: no hexadecimal digits, one past the highest code point
  // 10FFFF, a surrogate, and a blank among the digits. The message shows the digits with "$" in
  // front, as they stood in the reference.
  const Caso casos[] = {
      {"&#xZZ;", "$ZZ"}, {"ok &#x110000;", "$110000"}, {"&#xD800;", "$D800"}, {"&#x4 1;", "$4 1"}};
  for (const auto& c : casos) {
    try {
      DecodificarTextoCampo(c.valor);
      ADD_FAILURE() << c.valor;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), "'" + std::string(c.digitos) + "' is not a valid integer value");
    }
  }
}

TEST(DecodificarTextoCampo, OnePassEqualsTheLiteralRuleOnRandomText) {
  // Mostly fragments, so that entities and references also form across joins: "&#x4", "1" and ";"
  // make "A", and "&amp;" followed by "#x41;" does so only after its first half is decoded.
  const std::vector<std::string> pedacos = {
      "&#x", "&", "#", "x", ";", "4", "1", "2", "6", "3", "7", "8", "E9", "0", "amp;", "&amp;",
      "lt;", "&lt;", "quot;", "#39;", "a", " ", "é", "Z", "\n",
      // References to "&", "#" and "x", and what they can join with.
      "&#x26;", "&#x23;", "&#x78;", "#x41;", "x41;", "&#x4"};
  // The fixed seed repeats the same texts on every run with the same library, so a failure can be
  // reproduced.
  std::mt19937 gerador(20240601);
  for (int i = 0; i < 20000; ++i) {
    const std::string texto = Aleatorio(gerador, pedacos, 14);
    ASSERT_EQ(CampoRapido(texto), CampoLiteral(texto)) << texto;
  }
}

TEST(HexParaTexto, WritesTheCodePointAsUTF8) {
  struct Caso {
    const char* digitos;
    const char* texto;
  };
  // Either letter case and leading zeros are accepted, 10FFFF is the highest value, and no digits
  // at all give an empty text rather than an error.
  const Caso casos[] = {{"E1", "á"}, {"e1", "á"},   {"20AC", "€"},
                        {"A", "\n"}, {"0041", "A"}, {"10FFFF", "\xF4\x8F\xBF\xBF"},
                        {"", ""}};
  for (const auto& c : casos) EXPECT_EQ(HexParaTexto(c.digitos), c.texto) << c.digitos;
  // Signs and leading blanks, which many number parsers let through, are refused here. The last
  // value needs 40 bits, so it must be caught as too large and not wrap round in a narrower
  // integer.
  for (const char* ruim : {"G", "110000", "DFFF", "-1", " 41", "FFFFFFFFF1"}) {
    try {
      HexParaTexto(ruim);
      ADD_FAILURE() << ruim;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.what(), "'$" + std::string(ruim) + "' is not a valid integer value");
    }
  }
}

// ---- ConverterEntidadesXML ----

TEST(ConverterEntidadesXML, DecodesTheEntityTableInItsOrder) {
  struct Caso {
    const char* texto;
    const char* decodificado;
  };
  // Names are matched with their letter case and need their ";". Of the numeric forms only "&#39;"
  // is in the table; other references are left as they are.
  const Caso casos[] = {
      {"&amp;lt;b&amp;gt;", "<b>"},
      {"a&eacute;b", "aéb"},
      {"&amp;aacute;", "á"},
      {"&amp;amp;", "&amp;"},
      {"&Ccedil;&Atilde;O &apos;&#39;&quot;", "ÇÃO ''\""},
      {"&uuml;&Uuml;&otilde;&Ocirc;", "üÜõÔ"},
      {"&#xE9; &#233; &nbsp; &AACUTE; &amp", "&#xE9; &#233; &nbsp; &AACUTE; &amp"},
      {"Ωł\xF0\x9F\x98\x80", "Ωł\xF0\x9F\x98\x80"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ConverterEntidadesXML(c.texto, true, true), c.decodificado) << c.texto;
    // The last argument makes no difference when decoding, so both of its values must give the
    // same text.
    EXPECT_EQ(ConverterEntidadesXML(c.texto, true, false), c.decodificado) << c.texto;
  }
}

TEST(ConverterEntidadesXML, EscapesMarkupCharactersOnly) {
  struct Caso {
    const char* texto;
    const char* escapado;
  };
  // Existing entities are not recognised when escaping: "&amp;" becomes "&amp;amp;". That is what
  // lets decoding return exactly the text that went in, as the second check requires.
  const Caso casos[] = {
      {"x<y & 'z'", "x&lt;y &amp; &#39;z&#39;"},
      {"\"é\" > Ω", "&quot;é&quot; &gt; Ω"},
      {"&amp;", "&amp;amp;"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ConverterEntidadesXML(c.texto, false, true), c.escapado) << c.texto;
    EXPECT_EQ(ConverterEntidadesXML(c.escapado, true, true), c.texto) << c.escapado;
  }
}

TEST(ConverterEntidadesXML, OnePassEqualsTheSequentialReplacementsOnRandomText) {
  const std::vector<std::string> pedacos = {
      "&",       "amp;",  "&amp;", "lt;", "&lt;", "gt;", "quot;", "#39;", "aacute;", "Aacute;",
      "ccedil;", "uuml;", "apos;", ";",   "a",    "#",   "é",     "&#x",  "amp"};
  std::mt19937 gerador(77);
  for (int i = 0; i < 20000; ++i) {
    const std::string texto = Aleatorio(gerador, pedacos, 12);
    // ASSERT stops at the first difference, so one fault does not report itself thousands of
    // times.
    ASSERT_EQ(ConverterEntidadesXML(texto, true, true), EntidadesLiteral(texto)) << texto;
  }
}

TEST(ConverterEntidadesXML, OnePassEqualsTheSequentialReplacementsOnRealInvoices) {
  int arquivos = 0;
  for (const auto& entrada :
       std::filesystem::directory_iterator(std::string(QUELTRA_FIXTURES_DIR) + "/nfe")) {
    if (entrada.path().extension() != ".xml") continue;
    std::ifstream arquivo(entrada.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(arquivo), {}};
    // Decoded first because the table's replacements are UTF-8, which would mix with the bytes of
    // a Windows-1252 file.
    const std::string texto = NormalizarParaNativo(bytes);
    EXPECT_EQ(ConverterEntidadesXML(texto, true, true), EntidadesLiteral(texto)) << entrada.path();
    ++arquivos;
  }
  EXPECT_GT(arquivos, 0);
}

// ---- Declaration and signature ----

TEST(DeclaracaoXML, IsTheFirstProcessingInstruction) {
  struct Caso {
    const char* xml;
    const char* declaracao;
    const char* semDeclaracao;
    bool ehDeclaracaoXML;
  };
  const Caso casos[] = {
      {"no opener ?> here", "", "no opener ?> here", false},
      {"<?a?><?b?>x", "<?a?>", "<?b?>x", false},
      {"<?xml version=\"1.0\"?>\r\n<a/>", "<?xml version=\"1.0\"?>", "\r\n<a/>", true},
      {"<?XML version='1.0'?><a/>", "<?XML version='1.0'?>", "<a/>", true},
      {" <?xml?>", "<?xml?>", " ", true},
      {"<?xml-stylesheet href='a'?><a/>", "<?xml-stylesheet href='a'?>", "<a/>", false},
      {"x<?pi", "", "x<?pi", false},
      {"<?>", "", "<?>", false},
      {"<?\?>", "<?\?>", "", false},
      {"", "", "", false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(ObterDeclaracaoXML(c.xml), c.declaracao) << c.xml;
    EXPECT_EQ(RemoverDeclaracaoXML(c.xml), c.semDeclaracao) << c.xml;
    // Encontrada is stricter than the two calls above: they take the first instruction of any
    // name, while this one wants exactly "xml", in either case.
    EXPECT_EQ(LocalizarDeclaracaoXML(c.xml).Encontrada(), c.ehDeclaracaoXML) << c.xml;
  }
}

TEST(ContemAssinatura, LooksForAnUnprefixedSignatureElementInAnyCase) {
  struct Caso {
    const char* xml;
    bool assinado;
  };
  // What counts is "<signature" in any letter case, whatever follows it. A prefix such as "ds:"
  // stands between "<" and the name and so prevents the match.
  const Caso casos[] = {
      {"<NFe><Signature xmlns=\"x\"/></NFe>", true},
      {"<NFe><SIGNATURE/></NFe>", true},
      {"<a>x</a><signatureValue/>", true},  // any element name that starts so
      {"<NFe><ds:Signature/></NFe>", false},
      {"<NFe>Signature</NFe>", false},
      {"<Signatur", false},
      {"", false},
  };
  for (const auto& c : casos) EXPECT_EQ(ContemAssinatura(c.xml), c.assinado) << c.xml;
}

// A signature is found wherever it lies in a long invoice: at the start, at the end,
// and at every place around eight kilobytes from the end, where the search is split.
TEST(ContemAssinatura, FindsTheElementAnywhereInALongText) {
  std::string texto;
  while (texto.size() < 20000) texto += "<det><sx>1</sx></det>\n";
  // The filler is full of "<sx>", which shares its first two characters with the mark, and must
  // not match by itself.
  EXPECT_FALSE(ContemAssinatura(texto));
  const std::string marca = "<sIGNATURE>";
  std::vector<std::size_t> lugares = {0, texto.size() - marca.size(), texto.size() / 2};
  // The mark is eleven bytes long, and these forty neighbouring starts place it before, across and
  // after the split.
  for (std::size_t p = texto.size() - 8210; p < texto.size() - 8170; ++p) lugares.push_back(p);
  for (const std::size_t p : lugares) {
    std::string assinado = texto;
    // Overwrites as many bytes as it inserts, so the length and the distance to the end stay as
    // planned.
    assinado.replace(p, marca.size(), marca);
    EXPECT_TRUE(ContemAssinatura(assinado)) << p;
    // Spoils only the letter after "<", so the match above must have come from this very place.
    assinado[p + 1] = 'x';
    EXPECT_FALSE(ContemAssinatura(assinado)) << p;
  }
}

}  // namespace
}  // namespace nfe
