/*
 * Detects the encoding of XML bytes and converts between UTF-8 and Windows-1252. Analisar makes
 * the decision from the byte-order mark, the declaration and a validity check, and both
 * DetectarCodificacao and NormalizarParaNativo rely on it. NormalizarParaNativo yields UTF-8
 * without a declaration, whereas the NormalizarParaUTF8 functions take text that is already UTF-8
 * and put one fixed declaration in front. The tables are constants, and no state is kept between
 * calls.
 */
#include "nfe/xml/codificacao.h"

#include <array>

#include "nfe/xml/busca_texto.h"
#include "nfe/base/erros.h"
#include "nfe/base/texto.h"
#include "nfe/xml/xml_texto.h"

namespace nfe {

namespace {

constexpr std::string_view kBOM = "\xEF\xBB\xBF";
constexpr std::string_view kDeclaracaoUTF8 = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// Code points of Windows-1252 bytes 0x80 to 0x9F. The five bytes the code page leaves
// undefined keep the C1 control of the same number, so every byte round-trips.
constexpr char16_t kAlto1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Three bytes are enough: the highest code point in the table is U+2122, and four are needed only
// from U+10000.
struct UTF8DeByte {
  std::array<char, 3> bytes;
  unsigned char tamanho;
};

// Encodes every byte value once. Byte 0xE7 takes the two-byte branch and gives C3 A7; byte 0x80
// maps to U+20AC, takes the three-byte branch and gives E2 82 AC.
constexpr std::array<UTF8DeByte, 256> TabelaAnsi() {
  std::array<UTF8DeByte, 256> tabela{};
  for (unsigned b = 0; b < 256; ++b) {
    const char32_t c = b >= 0x80 && b < 0xA0 ? kAlto1252[b - 0x80] : b;
    UTF8DeByte& e = tabela[b];
    if (c < 0x80) {
      e.bytes[0] = static_cast<char>(c);
      e.tamanho = 1;
    } else if (c < 0x800) {
      e.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
      e.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
      e.tamanho = 2;
    } else {
      e.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
      e.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      e.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
      e.tamanho = 3;
    }
  }
  return tabela;
}

constexpr std::array<UTF8DeByte, 256> kTabelaAnsi = TabelaAnsi();

// Appends without clearing saida, so NormalizarParaNativo can join two parts in one buffer.
void AcrescentarAnsiComoUTF8(std::string& saida, std::string_view ansi) {
  std::size_t i = 0;
  while (i < ansi.size()) {
    // Copy runs of ASCII at once; most of an invoice is ASCII.
    std::size_t fim = i;
    while (fim < ansi.size() && static_cast<unsigned char>(ansi[fim]) < 0x80) ++fim;
    saida.append(ansi, i, fim - i);
    if (fim == ansi.size()) break;
    // Here ansi[fim] is 0x80 or above; one byte grows to two or three.
    const UTF8DeByte& e = kTabelaAnsi[static_cast<unsigned char>(ansi[fim])];
    saida.append(e.bytes.data(), e.tamanho);
    i = fim + 1;
  }
}

// The Windows-1252 byte of a code point, or '?' when the code page has none.
char ByteAnsi(char32_t c) {
  // Code points below 0x80 and from 0xA0 to 0xFF equal their byte. The range between goes through
  // the table: U+0081 is found there and returns as 0x81, but U+0085 is not and becomes '?'.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (unsigned i = 0; i < 32; ++i) {
    // U+2019 sits at index 18, which gives byte 0x92.
    if (kAlto1252[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Folds ASCII letters only, independent of locale, and leaves bytes of 0x80 and above unchanged.
char Minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; }

bool IgualSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Minuscula(a[i]) != Minuscula(b[i])) return false;
  }
  return true;
}

bool BrancoXML(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of the encoding pseudo-attribute of a declaration; empty when absent.
std::string_view EncodingDeclarado(std::string_view declaracao) {
  static constexpr std::string_view kNome = "encoding";
  for (std::size_t i = 0; i + kNome.size() <= declaracao.size(); ++i) {
    // A candidate that fails any check below is passed over and the scan goes on, so a later
    // well-formed one can still match.
    if (!IgualSemCaixa(declaracao.substr(i, kNome.size()), kNome)) continue;
    std::size_t p = i + kNome.size();
    while (p < declaracao.size() && BrancoXML(declaracao[p])) ++p;
    if (p >= declaracao.size() || declaracao[p] != '=') continue;
    ++p;
    while (p < declaracao.size() && BrancoXML(declaracao[p])) ++p;
    if (p >= declaracao.size() || (declaracao[p] != '"' && declaracao[p] != '\'')) continue;
    // The value ends at the same kind of quote that opened it: encoding = 'latin1' gives latin1.
    // The returned view points into declaracao.
    const std::size_t fim = declaracao.find(declaracao[p], p + 1);
    if (fim == std::string_view::npos) continue;
    return Aparar(declaracao.substr(p + 1, fim - p - 1));
  }
  return {};
}

struct Analise {
  Codificacao codificacao;
  std::size_t inicio;            // after the byte-order mark
  PosicaoDeclaracao declaracao;  // relative to inicio
};

// Throws for UTF-16 byte-order marks and for declared encodings outside the two lists, so its
// callers can throw as well.
Analise Analisar(std::string_view bytes) {
  if (bytes.size() >= 2 &&
      ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    throw EVexaNFeException(
        "Codificação de caracteres \"UTF-16\" não suportada no arquivo XML (aceitas: UTF-8, "
        "ISO-8859-1 e Windows-1252)");
  }
  Analise a{Codificacao::UTF8, 0, {}};
  const bool comBOM = bytes.substr(0, kBOM.size()) == kBOM;
  if (comBOM) a.inicio = kBOM.size();
  // Declaration positions count from here, not from the start of bytes; callers must cut at inicio
  // before using them.
  const std::string_view corpo = bytes.substr(a.inicio);
  a.declaracao = LocalizarDeclaracaoXML(corpo);
  // A UTF-8 byte-order mark outranks the declaration, whose encoding name is then not even read.
  if (!comBOM && a.declaracao.Encontrada()) {
    const std::string_view nome = EncodingDeclarado(
        corpo.substr(a.declaracao.inicio, a.declaracao.fim - a.declaracao.inicio));
    static constexpr std::string_view kUTF8[] = {"", "utf-8", "utf8", "us-ascii", "ascii"};
    static constexpr std::string_view kAnsi[] = {
        "iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "latin-1", "windows-1252", "cp1252"};
    bool conhecido = false;
    for (std::string_view n : kUTF8) conhecido = conhecido || IgualSemCaixa(nome, n);
    for (std::string_view n : kAnsi) {
      if (IgualSemCaixa(nome, n)) {
        // ISO-8859-1 is read as Windows-1252, which differs from it only in 0x80 to 0x9F, where it
        // has printable characters instead of most controls.
        a.codificacao = Codificacao::Windows1252;
        conhecido = true;
      }
    }
    if (!conhecido) {
      throw EVexaNFeException("Codificação de caracteres \"" + std::string(nome) +
                              "\" não suportada no arquivo XML (aceitas: UTF-8, ISO-8859-1 e "
                              "Windows-1252)");
    }
  }
  // Text that says UTF-8 but is not was written by a program that meant the code page.
  if (a.codificacao == Codificacao::UTF8 && !UTF8Valido(corpo)) {
    // A single bad sequence switches the whole text: an 0xE7 followed by an ASCII letter is not
    // UTF-8, so every high byte is then read as Windows-1252. This holds after a byte-order mark
    // too.
    a.codificacao = Codificacao::Windows1252;
  }
  return a;
}

}  // namespace

// Jumps over ASCII runs and checks each multi-byte sequence by its lead byte. Empty input is
// valid.
bool UTF8Valido(std::string_view bytes) {
  const auto* const inicio = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* p = inicio;
  const unsigned char* const fim = p + bytes.size();
  while (p < fim) {
    p = inicio + PrimeiroNaoAscii(bytes, static_cast<std::size_t>(p - inicio));
    if (p == fim) break;
    const unsigned char c = *p;
    int seguintes;
    unsigned char minimo = 0x80, maximo = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      seguintes = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      seguintes = 2;
      if (c == 0xE0) minimo = 0xA0;  // overlong
      if (c == 0xED) maximo = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      seguintes = 3;
      if (c == 0xF0) minimo = 0x90;  // overlong
      if (c == 0xF4) maximo = 0x8F;  // beyond U+10FFFF
    } else {
      // Covers continuation bytes in lead position, 0xC0 and 0xC1, which could only start overlong
      // forms, and 0xF5 upwards.
      return false;
    }
    // Guards the reads below: E2 82 at the end leaves 2 bytes where the lead byte calls for 3, so
    // the text is rejected.
    if (fim - p <= seguintes) return false;
    if (p[1] < minimo || p[1] > maximo) return false;
    // The second byte was checked against its narrower bounds; the rest need only be continuation
    // bytes.
    for (int k = 2; k <= seguintes; ++k) {
      if ((p[k] & 0xC0) != 0x80) return false;
    }
    p += seguintes + 1;
  }
  return true;
}

Codificacao DetectarCodificacao(std::string_view bytes) { return Analisar(bytes).codificacao; }

bool DeclaraUTF8(std::string_view texto) {
  // Letter case is ignored but the form is not: single quotes or blanks around the equals sign do
  // not match.
  static constexpr std::string_view kProcurado = R"(encoding="utf-8")";
  const std::string_view inicio = PrimeirosCaracteres(texto, 50);
  for (std::size_t i = 0; i + kProcurado.size() <= inicio.size(); ++i) {
    if (IgualSemCaixa(inicio.substr(i, kProcurado.size()), kProcurado)) return true;
  }
  return false;
}

std::string AnsiParaUTF8(std::string_view ansi) {
  std::string saida;
  // The extra eighth is an estimate for accented letters; the string still grows if it falls
  // short.
  saida.reserve(ansi.size() + ansi.size() / 8);
  AcrescentarAnsiComoUTF8(saida, ansi);
  return saida;
}

std::string UTF8ParaAnsi(std::string_view utf8) {
  // Bytes that are not UTF-8 are returned unchanged. The check also lets the loop below read
  // continuation bytes without testing for the end.
  if (!UTF8Valido(utf8)) return std::string(utf8);
  std::string saida;
  saida.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      saida += static_cast<char>(c);
      ++i;
      continue;
    }
    const int tamanho = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // Masks off the length bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For C3
    // A7 this leaves 3, and the loop makes it 0xE7.
    char32_t codigo = c & (0x7F >> tamanho);
    for (int k = 1; k < tamanho; ++k) {
      codigo = (codigo << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    saida += ByteAnsi(codigo);
    i += tamanho;
  }
  return saida;
}

// The result may point into bytes or into apoio, so both must outlive it. Bytes must not itself
// lie in apoio, which is cleared before the parts are copied.
std::string_view NormalizarParaNativo(std::string_view bytes, std::string& apoio) {
  const Analise a = Analisar(bytes);
  const std::string_view corpo = bytes.substr(a.inicio);
  std::string_view antes = corpo;
  std::string_view depois;
  if (a.declaracao.Encontrada()) {
    antes = corpo.substr(0, a.declaracao.inicio);
    depois = corpo.substr(a.declaracao.fim);
  }
  if (a.codificacao == Codificacao::UTF8) {
    // A UTF-8 file whose declaration, if any, opens it is already its native text.
    if (depois.empty()) return antes;
    if (antes.empty()) return depois;
    apoio.clear();
    apoio.reserve(antes.size() + depois.size());
    apoio.append(antes);
    apoio.append(depois);
  } else {
    apoio.clear();
    apoio.reserve(antes.size() + depois.size() + depois.size() / 8);
    AcrescentarAnsiComoUTF8(apoio, antes);
    AcrescentarAnsiComoUTF8(apoio, depois);
  }
  return apoio;
}

std::string NormalizarParaNativo(std::string_view bytes) {
  std::string apoio;
  const std::string_view nativo = NormalizarParaNativo(bytes, apoio);
  // Equal addresses mean the text was built in apoio, which is returned as it is instead of being
  // copied again.
  if (nativo.data() == apoio.data()) return apoio;
  return std::string(nativo);
}

namespace {

// The fixed declaration followed by antes and depois.
std::string ComDeclaracaoUTF8(std::string_view antes, std::string_view depois = {}) {
  std::string saida;
  saida.reserve(kDeclaracaoUTF8.size() + antes.size() + depois.size());
  saida.append(kDeclaracaoUTF8).append(antes).append(depois);
  return saida;
}

std::string_view SemBOM(std::string_view utf8) {
  return utf8.substr(0, kBOM.size()) == kBOM ? utf8.substr(kBOM.size()) : utf8;
}

}  // namespace

std::string NormalizarParaUTF8(std::string_view utf8) {
  // Text that already opens with the exact declaration is copied unchanged, so normalising twice
  // gives the same result.
  if (utf8.substr(0, kDeclaracaoUTF8.size()) == kDeclaracaoUTF8) return std::string(utf8);
  // The mark has to go first, or it would end up in the middle of the text, behind the new
  // declaration.
  utf8 = SemBOM(utf8);
  const PosicaoDeclaracao declaracao = LocalizarDeclaracaoXML(utf8);
  if (!declaracao.Encontrada()) return ComDeclaracaoUTF8(utf8);
  // Anything that stood before the old declaration is kept and now follows the new one.
  return ComDeclaracaoUTF8(utf8.substr(0, declaracao.inicio), utf8.substr(declaracao.fim));
}

// Meant for text known to hold no "<?": it looks for no declaration, so an existing one would stay
// behind the new one.
std::string NormalizarParaUTF8SemInstrucoes(std::string_view utf8) {
  return ComDeclaracaoUTF8(SemBOM(utf8));
}

}  // namespace nfe
