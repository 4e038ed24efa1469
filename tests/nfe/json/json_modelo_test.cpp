/*
 * Checks the JSON text writers, the comma-placing writer and the conversion of a whole invoice
 * model to JSON. Expected texts are compared byte for byte where the exact form matters; elsewhere
 * the output goes through a small recursive reader defined here, which turns it into a tree that
 * tests walk by key and index. The reader throws on malformed input, so reading the output back is
 * itself a check that it is valid JSON. The reader is tested first, because later results mean
 * little if it accepts bad text. A shared sample invoice feeds most of the model tests, so
 * changing one of its values can break several of them.
 */
#include "nfe/json/json_modelo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "nfe/base/data_hora.h"
#include "nfe/json/json_escrita.h"

namespace nfe {
namespace {

// A strict JSON reader written for these tests only, independent of the writer: it
// rejects raw control characters, bad escapes, invalid UTF-8 and trailing text, and
// keeps the members of an object in order so that paths and order can be checked.
struct Membro;

// One node of the tree. Which fields are filled depends on tipo: escalar for numbers and texts,
// membros for objects, itens for lists. For null, true and false escalar stays empty, so a test
// cannot tell true from false through this type. Json and Membro contain each other, which works
// because a vector may be declared over a type that is still incomplete; the bodies that look
// inside a Membro therefore come after its definition.
struct Json {
  enum class Tipo { Nulo, Numero, Texto, Logico, Objeto, Lista } tipo = Tipo::Nulo;
  std::string escalar;          // the number as written, or the decoded text
  std::vector<Membro> membros;  // in the order written
  std::vector<Json> itens;

  const Json& operator[](std::string_view chave) const;
  // Uses at(), so an index past the end throws instead of reading outside the vector.
  const Json& operator[](std::size_t i) const { return itens.at(i); }
  std::vector<std::string> Chaves() const;
};

struct Membro {
  std::string nome;
  Json valor;
};

// A linear search in written order, so the first of two equal keys wins. The reference points into
// this tree and is valid only while the tree lives and is not changed.
const Json& Json::operator[](std::string_view chave) const {
  for (const Membro& membro : membros) {
    if (membro.nome == chave) return membro.valor;
  }
  // Throwing makes a misspelt or missing path fail the test, where an empty node could pass for a
  // null value.
  throw std::runtime_error("no member " + std::string(chave));
}

std::vector<std::string> Json::Chaves() const {
  std::vector<std::string> chaves;
  for (const Membro& membro : membros) chaves.push_back(membro.nome);
  return chaves;
}

// A recursive descent reader over one cursor, pos_. Each parsing method starts at pos_ and leaves
// it just past what it consumed. The text is held as a view, so it must outlive the reader; the
// Json returned owns its strings and does not depend on it.
class LeitorJson {
 public:
  explicit LeitorJson(std::string_view texto) : texto_(texto) {}

  // Valor stops at the end of the first value, so the check here is what rejects the rest:
  // "{\"a\":1}x" parses an object and then fails on the x.
  Json Documento() {
    Json valor = Valor();
    Espacos();
    if (pos_ != texto_.size()) Falha("text after the document");
    return valor;
  }

 private:
  [[noreturn]] void Falha(const std::string& motivo) const {
    throw std::runtime_error(motivo + " at byte " + std::to_string(pos_));
  }
  // Yields NUL at the end of the text, so callers can test the next character without a bounds
  // check: NUL matches none of the characters they look for.
  char Atual() const { return pos_ < texto_.size() ? texto_[pos_] : '\0'; }
  void Espacos() {
    while (pos_ < texto_.size() &&
           std::string_view(" \t\r\n").find(texto_[pos_]) != std::string_view::npos)
      ++pos_;
  }
  void Esperar(char c) {
    if (Atual() != c) Falha(std::string("expected ") + c);
    ++pos_;
  }
  // Moves the cursor only on a full match, so words can be tried in turn. Near the end substr
  // returns a shorter piece, which compares unequal.
  bool Palavra(std::string_view palavra) {
    if (texto_.substr(pos_, palavra.size()) != palavra) return false;
    pos_ += palavra.size();
    return true;
  }

  // Chooses by the first character after spaces and calls itself for nested values. Whatever is
  // not an object, list, text or known word is tried as a number, so a stray letter fails with
  // "expected a digit".
  Json Valor() {
    Espacos();
    Json valor;
    const char c = Atual();
    if (c == '{') {
      valor.tipo = Json::Tipo::Objeto;
      ++pos_;
      Espacos();
      // The empty object is accepted only here, before the loop. After a comma the loop insists on
      // another key, so in "{\"a\":1,}" Texto meets the closing brace where it needs a quote and
      // throws.
      if (Atual() == '}') {
        ++pos_;
        return valor;
      }
      for (;;) {
        Espacos();
        std::string chave = Texto();
        Espacos();
        Esperar(':');
        valor.membros.push_back(Membro{std::move(chave), Valor()});
        Espacos();
        if (Atual() == ',') {
          ++pos_;
          continue;
        }
        Esperar('}');
        return valor;
      }
    }
    if (c == '[') {
      valor.tipo = Json::Tipo::Lista;
      ++pos_;
      Espacos();
      // As with objects, an empty list is recognised only before the first item. In "[1,]" the
      // bracket after the comma reaches Numero, which finds no digit.
      if (Atual() == ']') {
        ++pos_;
        return valor;
      }
      for (;;) {
        valor.itens.push_back(Valor());
        Espacos();
        if (Atual() == ',') {
          ++pos_;
          continue;
        }
        Esperar(']');
        return valor;
      }
    }
    if (c == '"') {
      valor.tipo = Json::Tipo::Texto;
      valor.escalar = Texto();
      return valor;
    }
    // The node already has the kind Nulo by default, so nothing has to be set.
    if (Palavra("null")) return valor;
    if (Palavra("true") || Palavra("false")) {
      valor.tipo = Json::Tipo::Logico;
      return valor;
    }
    valor.tipo = Json::Tipo::Numero;
    valor.escalar = Numero();
    return valor;
  }

  // Returns the number exactly as written, without converting it, so tests can compare spelling:
  // "1.2346" and "1.23460" would differ.
  std::string Numero() {
    const std::size_t inicio = pos_;
    const auto digitos = [&] {
      const std::size_t antes = pos_;
      while (Atual() >= '0' && Atual() <= '9') ++pos_;
      if (pos_ == antes) Falha("expected a digit");
    };
    if (Atual() == '-') ++pos_;
    // A leading zero must stand alone. For "01" the method returns "0" with the cursor on the 1,
    // and Documento then rejects it as trailing text.
    if (Atual() == '0') {
      ++pos_;
    } else {
      digitos();
    }
    if (Atual() == '.') {
      ++pos_;
      digitos();
    }
    if (Atual() == 'e' || Atual() == 'E') {
      ++pos_;
      if (Atual() == '+' || Atual() == '-') ++pos_;
      digitos();
    }
    return std::string(texto_.substr(inicio, pos_ - inicio));
  }

  // Returns the decoded content without its quotes. Plain characters are copied, escapes are
  // replaced by what they stand for, and multi-byte sequences are validated before being copied.
  std::string Texto() {
    Esperar('"');
    std::string saida;
    for (;;) {
      // The end is tested by position, not through Atual, because a raw NUL inside the text must
      // be reported as a control character and not as a missing quote.
      if (pos_ >= texto_.size()) Falha("unterminated string");
      const auto c = static_cast<unsigned char>(texto_[pos_]);
      if (c == '"') {
        ++pos_;
        return saida;
      }
      if (c < 0x20) Falha("raw control character");
      if (c == '\\') {
        ++pos_;
        const char e = Atual();
        // With a backslash as the last byte this steps past the end, but e is then NUL and the
        // default case throws before the position is used to read.
        ++pos_;
        switch (e) {
          case '"':
            saida += '"';
            break;
          case '\\':
            saida += '\\';
            break;
          case '/':
            saida += '/';
            break;
          case 'b':
            saida += '\b';
            break;
          case 'f':
            saida += '\f';
            break;
          case 'n':
            saida += '\n';
            break;
          case 'r':
            saida += '\r';
            break;
          case 't':
            saida += '\t';
            break;
          case 'u': {
            const unsigned long codigo =
                std::stoul(std::string(texto_.substr(pos_, 4)), nullptr, 16);
            pos_ += 4;
            if (codigo >= 0x80) Falha("test reader only decodes \\u below 0x80");
            // Below 0x80 a code point is its own single UTF-8 byte, so the cast is the whole
            // encoding.
            saida += static_cast<char>(codigo);
            break;
          }
          default:
            Falha("bad escape");
        }
        continue;
      }
      if (c < 0x80) {
        saida += static_cast<char>(c);
        ++pos_;
        continue;
      }
      // Decode the code point and reject what UTF-8 forbids.
      const int tamanho = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
      if (tamanho == 0 || c > 0xF4) Falha("bad UTF-8 lead byte");
      // The shift keeps just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
      // three, 0x07 for four. Each continuation then adds six bits. For E2 82 AC the value goes
      // 0x2, 0x82, 0x20AC, the euro sign.
      std::uint32_t codigo = c & (0x7F >> tamanho);
      for (int k = 1; k < tamanho; ++k) {
        // A sequence running past the end reads as 0, which is not a continuation byte, so
        // truncation fails in the next check.
        const auto d = static_cast<unsigned char>(pos_ + k < texto_.size() ? texto_[pos_ + k] : 0);
        if ((d & 0xC0) != 0x80) Falha("bad UTF-8 continuation");
        codigo = (codigo << 6) | (d & 0x3F);
      }
      // The smallest code point that needs each length, indexed by tamanho. C0 AF decodes to 0x2F,
      // below 0x80, so it is an overlong form; ED A0 80 decodes to 0xD800 and falls in the
      // surrogate range.
      const std::uint32_t minimo[] = {0, 0, 0x80, 0x800, 0x10000};
      if (codigo < minimo[tamanho] || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) {
        Falha("invalid UTF-8 code point");
      }
      saida.append(texto_.substr(pos_, static_cast<std::size_t>(tamanho)));
      pos_ += static_cast<std::size_t>(tamanho);
    }
  }

  std::string_view texto_;
  std::size_t pos_ = 0;
};

Json Ler(std::string_view texto) { return LeitorJson(texto).Documento(); }

std::string TextoJson(std::string_view texto) {
  std::string saida;
  EscreverTextoJson(saida, texto);
  return saida;
}

// Covers one broken rule per input: trailing comma, missing colon, missing comma, raw control
// byte, cut UTF-8 sequence, leading zero, trailing text, unknown escape and encoded surrogate.
TEST(LeitorJsonDoTeste, RejectsWhatIsNotJson) {
  for (std::string_view ruim : {"{\"a\":1,}", "{\"a\" 1}", "[1 2]", "\"a\x01\"", "\"\xC3\"", "01",
                                "{\"a\":1}x", "\"\\q\"", "\"\xED\xA0\x80\""}) {
    EXPECT_THROW(Ler(ruim), std::runtime_error) << ruim;
  }
}

// Replacement goes byte by byte: every byte of a rejected sequence gets its own U+FFFD. The two
// bytes left of a cut three-byte character give two marks, and F4 90 80 80 gives four.
TEST(JsonEscrita, TextIsEscapedAndAlwaysValidUtf8) {
  struct Caso {
    // A view carries its length, which lets a case contain a NUL byte; a plain C string would end
    // there.
    std::string_view entrada;
    std::string_view json;
  };
  const Caso casos[] = {
      {"", "\"\""},
      {"PARAFUSO 3/8", "\"PARAFUSO 3/8\""},
      {"diz \"oi\"", "\"diz \\\"oi\\\"\""},
      {"C:\\bkp", "\"C:\\\\bkp\""},
      {"a\nb\tc\rd\be\ff", "\"a\\nb\\tc\\rd\\be\\ff\""},
      {std::string_view("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"\x7f", "\"\x7f\""},
      {"AÇÃO ç €", "\"AÇÃO ç €\""},
      {"\xF0\x9F\x9A\x9A", "\"\xF0\x9F\x9A\x9A\""},
      // Windows-1252 bytes that slipped through: each becomes U+FFFD.
      {"A\xC7\xC3O", "\"A\xEF\xBF\xBD\xEF\xBF\xBDO\""},
      // A sequence cut short at the end of the text.
      {"x\xE2\x82", "\"x\xEF\xBF\xBD\xEF\xBF\xBD\""},
      // Overlong '/', a UTF-16 surrogate, and a code point above U+10FFFF.
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      // A lone continuation byte before a valid character.
      {"\x80\xC3\xA9", "\"\xEF\xBF\xBD\xC3\xA9\""},
  };
  for (const Caso& caso : casos) {
    const std::string json = TextoJson(caso.entrada);
    EXPECT_EQ(json, caso.json);
    EXPECT_NO_THROW(Ler(json)) << json;
  }
}

// JSON has no spelling for NaN or the infinities, so null is expected for them.
TEST(JsonEscrita, DecimalsAreShortestAndReadBack) {
  struct Caso {
    double valor;
    const char* json;
  };
  const Caso casos[] = {
      {0, "0"},
      {4, "4"},
      {3.1, "3.1"},
      {0.1, "0.1"},
      {1.2345678901, "1.2345678901"},
      {-2.5, "-2.5"},
      {1e21, "1e+21"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Caso& caso : casos) {
    std::string json;
    EscreverDecimalJson(json, caso.valor);
    EXPECT_EQ(json, caso.json) << caso.valor;
  }
  // This sum is not the double nearest to 0.3: it needs 17 significant digits,
  // 0.30000000000000004. Writing "0.3" would look right but read back as another value, hence the
  // exact comparison.
  const double dificil = 0.1 + 0.2;
  std::string json;
  EscreverDecimalJson(json, dificil);
  EXPECT_EQ(std::stod(json), dificil) << json;
}

// A dt counts days, with the time of day as the fraction; the cases place day 0 at 1899-12-30.
// Zero itself means no date and gives null. For negative values the fraction still counts forward
// within its day: -1.25 is day -1, 1899-12-29, plus a quarter day, 06:00. Rounding may carry into
// the date, as 23:59:59.600 becomes midnight of the next day. Values past the year 9999 give null.
TEST(JsonEscrita, DateTimesRoundToTheSecond) {
  const dt dia = CodificarData(2019, 7, 1);
  const double segundo = 1.0 / 86400;
  struct Caso {
    dt valor;
    const char* json;
  };
  const Caso casos[] = {
      {0, "null"},
      {dia, "\"2019-07-01T00:00:00\""},
      {dia + CodificarHora(10, 30, 15), "\"2019-07-01T10:30:15\""},
      {dia + CodificarHora(10, 30, 15, 499), "\"2019-07-01T10:30:15\""},
      {dia + CodificarHora(10, 30, 15, 500), "\"2019-07-01T10:30:16\""},
      {dia + CodificarHora(23, 59, 59, 600), "\"2019-07-02T00:00:00\""},
      {dia + 1 - 0.1 * segundo, "\"2019-07-02T00:00:00\""},
      {CodificarData(2020, 2, 29) + 0.75, "\"2020-02-29T18:00:00\""},
      {CodificarHora(14, 5, 0), "\"1899-12-30T14:05:00\""},  // a time with no date
      {-1.25, "\"1899-12-29T06:00:00\""},
      {CodificarData(1, 1, 1), "\"0001-01-01T00:00:00\""},
      {CodificarData(9999, 12, 31) + CodificarHora(23, 59, 59), "\"9999-12-31T23:59:59\""},
      {CodificarData(9999, 12, 31) + 1, "null"},
      {1e300, "null"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
  };
  for (const Caso& caso : casos) {
    std::string json;
    EscreverDataHoraJson(json, caso.valor);
    EXPECT_EQ(json, caso.json) << caso.valor;
  }
}

// The caller gives no commas; the writer must work them out. The order of calls covers the awkward
// spots: a first item right after a key, an item after an empty object or list has closed, and a
// key after a closed list. The initial "x" shows that output is appended and existing content is
// kept.
TEST(JsonEscrita, WriterPlacesCommasBetweenMembersAndItems) {
  std::string saida = "x";
  EscritorJson j(saida);
  j.InicioObjeto();
  j.Chave("a");
  j.InicioLista();
  j.Inteiro(1);
  j.InicioObjeto();
  j.FimObjeto();
  j.InicioLista();
  j.FimLista();
  j.Moeda(cur(-0.5));
  j.Nulo();
  j.FimLista();
  j.Chave("b");
  j.Texto("t");
  j.Chave("c");
  j.Inteiro(-2147483648LL);
  j.FimObjeto();
  EXPECT_EQ(saida, "x{\"a\":[1,{},[],-0.5,null],\"b\":\"t\",\"c\":-2147483648}");
}

// Builds the invoice shared by the model tests. The second item receives only its number, which
// leaves a mostly default item to inspect beside the filled one.
TNFe NotaPequena() {
  TNFe nfe;
  nfe.infNFe.ID = "NFe35190700000000000191550010000001231000001234";
  nfe.infNFe.DefinirVersao(4);
  nfe.Ide.nNF = 123;
  nfe.Ide.tpNF = TvxTipoNFe::tnSaida;
  nfe.Ide.dEmi = CodificarData(2019, 7, 1) + CodificarHora(10, 30, 15);
  nfe.Ide.NFref.Add().refNFe = "35190700000000000191550010000001221000001220";
  nfe.Emit.xNome = "ACME \"MATRIZ\" LTDA";
  nfe.Emit.EnderEmit.CEP = 1310100;
  TDetCollectionItem& det = nfe.Det.Add();
  det.Prod.nItem = 1;
  // Has more decimals than the output keeps: it is expected back as 1.2346, while the unit price
  // below keeps ten.
  det.Prod.qCom = 1.23456;
  det.Prod.vUnCom = 1.2345678901;
  det.Prod.vProd = 12;
  det.Prod.vDesc = -0.5;
  det.Prod.veicProd.tpComb = "02";
  det.Prod.rastro.Add().dVal = CodificarData(2021, 12, 31);
  det.Imposto.ICMS.CST = TvxCSTIcms::cst60;
  // Comes after the last use of det, so nothing here relies on that reference surviving another
  // Add.
  nfe.Det.Add().Prod.nItem = 2;
  TVolCollectionItem& vol = nfe.Transp.Vol.Add();
  vol.Lacres.Add().nLacre = "L-001";
  vol.Lacres.Add().nLacre = "L-002";
  TpagCollectionItem& pag = nfe.pag.Add();
  pag.tPag = TvxFormaPagamento::fpCartaoCredito;
  pag.vPag = 100;
  // The change belongs to the payment collection itself, not to one payment. In JSON pag is a list
  // and has no room for it, so it appears beside the list as pag_vTroco.
  nfe.pag.vTroco = 2.75;
  nfe.cana.qTotMes = 0.1;
  nfe.procNFe.cStat = 100;
  return nfe;
}

TEST(JsonModelo, ObjectMirrorsTheModel) {
  const std::string texto = ModeloParaJson(NotaPequena());
  // The opening is compared as raw text because the reader would hide the escaping and the exact
  // spelling of the numbers.
  EXPECT_THAT(texto,
              ::testing::StartsWith(
                  "{\"infNFe\":{\"ID\":\"NFe35190700000000000191550010000001231000001234\","
                  "\"Versao\":4,\"VersaoStr\":\"versao=\\\"4.00\\\"\"},\"Ide\":{\"cUF\":0,"));
  const Json nfe = Ler(texto);

  EXPECT_THAT(nfe.Chaves(),
              ::testing::ElementsAre("infNFe", "Ide", "Emit", "Avulsa", "Dest", "Retirada",
                                     "Entrega", "autXML", "Det", "Total", "Transp", "Cobr", "pag",
                                     "pag_vTroco", "InfAdic", "exporta", "compra", "cana",
                                     "infNFeSupl", "signature", "procNFe", "cancelamento"));

  // Holds references into the parsed tree, so that tree must outlive the table. The paths are
  // resolved while the table is being built: one missing key throws there and ends the test before
  // any value is compared.
  struct Caminho {
    const char* nome;
    const Json& valor;
    const char* esperado;
  };
  const Json& det0 = nfe["Det"][0];
  const Caminho caminhos[] = {
      {"Ide.nNF", nfe["Ide"]["nNF"], "123"},
      {"Ide.tpNF", nfe["Ide"]["tpNF"], "tnSaida"},
      {"Ide.indPag", nfe["Ide"]["indPag"], "ipVista"},
      {"Ide.dEmi", nfe["Ide"]["dEmi"], "2019-07-01T10:30:15"},
      {"Ide.NFref[0].refNFe", nfe["Ide"]["NFref"][0]["refNFe"],
       "35190700000000000191550010000001221000001220"},
      {"Ide.NFref[0].RefECF.modelo", nfe["Ide"]["NFref"][0]["RefECF"]["modelo"], "ECFModRefVazio"},
      {"Emit.xNome", nfe["Emit"]["xNome"], "ACME \"MATRIZ\" LTDA"},
      {"Emit.CRT", nfe["Emit"]["CRT"], "crtRegimeNormal"},
      {"Emit.EnderEmit.CEP", nfe["Emit"]["EnderEmit"]["CEP"], "1310100"},
      {"Dest.EnderDest.xPais", nfe["Dest"]["EnderDest"]["xPais"], "BRASIL"},
      {"Dest.EnderDest.cPais", nfe["Dest"]["EnderDest"]["cPais"], "1058"},
      {"Det[0].Prod.qCom", det0["Prod"]["qCom"], "1.2346"},
      {"Det[0].Prod.vUnCom", det0["Prod"]["vUnCom"], "1.2345678901"},
      {"Det[0].Prod.vProd", det0["Prod"]["vProd"], "12"},
      {"Det[0].Prod.vDesc", det0["Prod"]["vDesc"], "-0.5"},
      {"Det[0].Prod.indEscala", det0["Prod"]["indEscala"], "ieNenhum"},
      {"Det[0].Prod.veicProd.CombDescricao", det0["Prod"]["veicProd"]["CombDescricao"],
       "02 - GASOLINA"},
      {"Det[0].Prod.rastro[0].dVal", det0["Prod"]["rastro"][0]["dVal"], "2021-12-31T00:00:00"},
      {"Det[0].Imposto.ICMS.CST", det0["Imposto"]["ICMS"]["CST"], "cst60"},
      {"Det[0].Imposto.PIS.CST", det0["Imposto"]["PIS"]["CST"], "pis01"},
      {"Det[1].Prod.nItem", nfe["Det"][1]["Prod"]["nItem"], "2"},
      {"Transp.Vol[0].Lacres[1].nLacre", nfe["Transp"]["Vol"][0]["Lacres"][1]["nLacre"], "L-002"},
      {"pag[0].indPag", nfe["pag"][0]["indPag"], "ipNenhum"},
      {"pag[0].tPag", nfe["pag"][0]["tPag"], "fpCartaoCredito"},
      {"pag[0].vPag", nfe["pag"][0]["vPag"], "100"},
      {"pag_vTroco", nfe["pag_vTroco"], "2.75"},
      {"cana.qTotMes", nfe["cana"]["qTotMes"], "0.1"},
      {"procNFe.cStat", nfe["procNFe"]["cStat"], "100"},
      {"procNFe.tpAmb", nfe["procNFe"]["tpAmb"], "taProducao"},
  };
  for (const Caminho& caminho : caminhos) {
    // Compares content only. 123 and "123" have the same escalar, which is why kinds are checked
    // separately below.
    EXPECT_EQ(caminho.valor.escalar, caminho.esperado) << caminho.nome;
  }

  // Numbers are numbers and texts are texts, whatever their content looks like.
  EXPECT_EQ(det0["Prod"]["qCom"].tipo, Json::Tipo::Numero);
  EXPECT_EQ(nfe["infNFe"]["Versao"].tipo, Json::Tipo::Numero);
  EXPECT_EQ(nfe["Ide"]["NFref"][0]["refNFe"].tipo, Json::Tipo::Texto);
  // Dates not given, and collections never filled, are still there.
  EXPECT_EQ(nfe["Ide"]["dSaiEnt"].tipo, Json::Tipo::Nulo);
  EXPECT_EQ(nfe["procNFe"]["dhRecbto"].tipo, Json::Tipo::Nulo);
  // An empty itens alone would prove little, since it is also empty for null or an object; the
  // kind has to be checked too.
  EXPECT_EQ(nfe["autXML"].tipo, Json::Tipo::Lista);
  EXPECT_TRUE(nfe["autXML"].itens.empty());
  EXPECT_EQ(nfe["Det"].itens.size(), 2u);
  EXPECT_TRUE(nfe["Det"][1]["Prod"]["DI"].itens.empty());
  EXPECT_EQ(nfe["Cobr"]["Fat"].tipo, Json::Tipo::Objeto);
  EXPECT_EQ(nfe["Transp"]["Vol"][0]["Lacres"].itens.size(), 2u);
}

// A model whose version was not set is expected to report 2, in both the number and the text form.
TEST(JsonModelo, FreshModelHasEveryGroupAndTheUnsetVersion) {
  const Json nfe = Ler(ModeloParaJson(TNFe()));
  EXPECT_EQ(nfe["infNFe"]["Versao"].escalar, "2");
  EXPECT_EQ(nfe["infNFe"]["VersaoStr"].escalar, "versao=\"2.00\"");
  EXPECT_EQ(nfe["pag_vTroco"].escalar, "0");
  // ElementsAre demands exactly these keys in this order, so adding, removing or moving a field of
  // Ide means updating this list.
  EXPECT_THAT(nfe["Ide"].Chaves(),
              ::testing::ElementsAre(
                  "cUF", "cNF", "natOp", "indPag", "modelo", "serie", "nNF", "dEmi", "dSaiEnt",
                  "hSaiEnt", "tpNF", "idDest", "cMunFG", "NFref", "tpImp", "tpEmis", "cDV", "tpAmb",
                  "finNFe", "indFinal", "indPres", "procEmi", "verProc", "dhCont", "xJust",
                  "cMunFGIBS", "dPrevEntrega", "tpNFDebito", "tpNFCredito", "gCompraGov",
                  "gPagAntecipado"));
  EXPECT_THAT(nfe["Total"].Chaves(), ::testing::ElementsAre("ICMSTot", "ISSQNtot", "retTrib", "ISTot",
                                                            "IBSCBSTot", "vNFTot"));
  EXPECT_EQ(nfe["Ide"]["dPrevEntrega"].tipo, Json::Tipo::Nulo);
  EXPECT_THAT(nfe["signature"].Chaves(),
              ::testing::ElementsAre("URI", "DigestValue", "SignatureValue", "X509Certificate"));
}

// Puts each text in several places, including one that is echoed through a derived description,
// and expects it back unchanged unless it holds invalid UTF-8, where each bad byte returns as
// U+FFFD. The escape character case passes only if the writer escapes it, as the reader refuses
// raw control bytes.
TEST(JsonModelo, AwkwardTextsStillGiveValidJson) {
  struct Caso {
    std::string entrada;
    std::string lido;  // what a JSON reader gets back
  };
  // The byte order mark is a separate literal from "BOM" because B is a hexadecimal digit and
  // would be taken as part of the preceding escape.
  const Caso casos[] = {
      {"\"}],{\"", "\"}],{\""},
      {"\\", "\\"},
      {std::string("nul\0meio", 8), std::string("nul\0meio", 8)},
      {"\x1b[31m", "\x1b[31m"},
      {"a\r\n", "a\r\n"},
      {"\xEF\xBB\xBF"
       "BOM",
       "\xEF\xBB\xBF"
       "BOM"},
      {"</nfeProc>", "</nfeProc>"},
      {"\xE7\xE3o", "\xEF\xBF\xBD\xEF\xBF\xBDo"},
      {"\xC3", "\xEF\xBF\xBD"},
  };
  for (const Caso& caso : casos) {
    TNFe nfe = NotaPequena();
    nfe.infNFe.ID = caso.entrada;
    nfe.Emit.xNome = caso.entrada;
    nfe.Det.Items(0).Prod.xProd = caso.entrada;
    nfe.Det.Items(0).Prod.veicProd.tpComb = caso.entrada;  // echoed by CombDescricao
    nfe.InfAdic.obsCont.Add().xTexto = caso.entrada;
    Json json;
    // Stops this test on a failed read; the lookups below would otherwise throw on an empty node.
    ASSERT_NO_THROW(json = Ler(ModeloParaJson(nfe))) << caso.entrada;
    EXPECT_EQ(json["infNFe"]["ID"].escalar, caso.lido);
    EXPECT_EQ(json["Emit"]["xNome"].escalar, caso.lido);
    EXPECT_EQ(json["Det"][0]["Prod"]["veicProd"]["CombDescricao"].escalar, caso.lido);
    EXPECT_EQ(json["InfAdic"]["obsCont"][0]["xTexto"].escalar, caso.lido);
  }
}

TEST(JsonModelo, StreamingFormAppendsToTheCallersBuffer) {
  const TNFe nfe = NotaPequena();
  std::string saida = "[";
  ModeloParaJson(nfe, saida);
  // Separators between documents are the caller's task; the conversion appends just the object.
  saida += ',';
  ModeloParaJson(nfe, saida);
  saida += ']';
  const Json lista = Ler(saida);
  ASSERT_EQ(lista.itens.size(), 2u);
  // With n bytes per object the buffer holds 2n + 3: two copies, two brackets and a comma. Integer
  // halving gives n + 1, so the length taken is n, exactly the first copy. For n = 10, 23 / 2 - 1
  // is 10.
  EXPECT_EQ(saida.substr(1, saida.size() / 2 - 1), ModeloParaJson(nfe));
  EXPECT_EQ(lista[1]["Ide"]["nNF"].escalar, "123");
}

}  // namespace
}  // namespace nfe
