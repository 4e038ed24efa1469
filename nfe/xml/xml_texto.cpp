#include "nfe/xml/xml_texto.h"

#include <cstring>

#include "nfe/xml/busca_texto.h"
#include "nfe/base/texto_para_numero.h"
#include "nfe/base/texto.h"

namespace nfe {

namespace {

struct Entidade {
  std::string_view nome;  // between "&" and ";"
  std::string_view texto;
};

// The entities a whole document is decoded with, in the order their replacements are
// defined. "amp" (the first) is handled apart: see DecodificarEntidades.
constexpr Entidade kEntidadesDocumento[] = {
    {"lt", "<"},     {"gt", ">"},     {"quot", "\""},  {"#39", "'"},    {"aacute", "á"},
    {"Aacute", "Á"}, {"acirc", "â"},  {"Acirc", "Â"},  {"atilde", "ã"}, {"Atilde", "Ã"},
    {"agrave", "à"}, {"Agrave", "À"}, {"eacute", "é"}, {"Eacute", "É"}, {"ecirc", "ê"},
    {"Ecirc", "Ê"},  {"iacute", "í"}, {"Iacute", "Í"}, {"oacute", "ó"}, {"Oacute", "Ó"},
    {"otilde", "õ"}, {"Otilde", "Õ"}, {"ocirc", "ô"},  {"Ocirc", "Ô"},  {"uacute", "ú"},
    {"Uacute", "Ú"}, {"uuml", "ü"},   {"Uuml", "Ü"},   {"ccedil", "ç"}, {"Ccedil", "Ç"},
    {"apos", "'"},
};

// A field value gets only the basic five.
constexpr Entidade kEntidadesCampo[] = {{"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"#39", "'"}};

template <std::size_t N>
const Entidade* EntidadeEm(std::string_view texto, std::size_t pos, const Entidade (&tabela)[N]) {
  for (const Entidade& e : tabela) {
    const std::size_t fim = pos + e.nome.size();
    if (fim < texto.size() && texto[fim] == ';' && texto.compare(pos, e.nome.size(), e.nome) == 0) {
      return &e;
    }
  }
  return nullptr;
}

// One pass with the result of replacing "&amp;" everywhere by "&" and then each entity
// of the table everywhere, in turn. That sequence is equivalent to this pass because
// no entity overlaps another (each ends at its ";" and holds no "&"), no replacement
// text can be part of an entity, and the "&" left by "&amp;" starts an entity exactly
// when the text after "&amp;" is one of the table's names and a ";" ("&amp;lt;" gives
// "<"), while "&amp;amp;" stays "&amp;" since "amp" is replaced only once.
// For the reader (temReferencia given), "<" and ">" are written as the references
// "&#x3C;" and "&#x3E;": an escaped tag in a text must not become a tag the reader's
// searches find, and the text fields decode those references back.
template <std::size_t N>
std::string DecodificarEntidades(std::string_view texto, const Entidade (&tabela)[N],
                                 bool* temReferencia = nullptr) {
  std::string saida;
  saida.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    const void* achado = std::memchr(texto.data() + i, '&', texto.size() - i);
    if (achado == nullptr) {
      saida.append(texto, i);
      break;
    }
    const auto amp = static_cast<std::size_t>(static_cast<const char*>(achado) - texto.data());
    saida.append(texto, i, amp - i);
    std::size_t nome = amp + 1;
    if (temReferencia != nullptr && nome < texto.size() && texto[nome] == '#') *temReferencia = true;
    const bool escapado = texto.compare(nome, 4, "amp;") == 0;
    if (escapado) nome += 4;
    if (const Entidade* e = EntidadeEm(texto, nome, tabela)) {
      if (temReferencia != nullptr && e->texto == "<") {
        saida += "&#x3C;";
      } else if (temReferencia != nullptr && e->texto == ">") {
        saida += "&#x3E;";
      } else {
        saida += e->texto;
      }
      i = nome + e->nome.size() + 1;
    } else {
      saida += '&';
      i = nome;
    }
  }
  return saida;
}

bool DigitoHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

void AcrescentarCaractereUTF8(std::string& saida, char32_t c) {
  if (c < 0x80) {
    saida += static_cast<char>(c);
  } else if (c < 0x800) {
    saida += static_cast<char>(0xC0 | (c >> 6));
    saida += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    saida += static_cast<char>(0xE0 | (c >> 12));
    saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    saida += static_cast<char>(0xF0 | (c >> 18));
    saida += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    saida += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

[[noreturn]] void ErroDigitosHex(std::string_view digitos) {
  // Built by append: GCC 12 warns falsely (-Wrestrict) on "$" + std::string at -O3.
  std::string texto = "$";
  texto.append(digitos);
  ErroInteiroInvalido(texto);
}

// The code point of the digits; raises the integer conversion error as HexParaTexto.
char32_t CodigoHex(std::string_view digitos) {
  char32_t codigo = 0;
  for (char c : digitos) {
    if (!DigitoHex(c)) ErroDigitosHex(digitos);
    const int valor = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    codigo = codigo * 16 + static_cast<char32_t>(valor);
    if (codigo > 0x10FFFF) ErroDigitosHex(digitos);
  }
  if (codigo >= 0xD800 && codigo <= 0xDFFF) ErroDigitosHex(digitos);
  return codigo;
}

std::string SubstituirTodos(std::string_view texto, std::string_view de, std::string_view para) {
  std::string saida;
  std::size_t i = 0;
  for (std::size_t p; (p = texto.find(de, i)) != std::string_view::npos; i = p + de.size()) {
    saida.append(texto, i, p - i);
    saida += para;
  }
  saida.append(texto, i);
  return saida;
}

// The "&#x" rule word for word: take the first reference, up to its ";" (or the end
// of the text), and replace every copy of it, until no "&#x" is left. Costs a scan of
// the text per distinct reference; only texts the single pass cannot take come here.
std::string ReferenciasHexLiteral(std::string texto) {
  for (std::size_t a; (a = texto.find("&#x")) != std::string::npos;) {
    std::size_t b = texto.find(';', a);
    if (b == std::string::npos) b = texto.size() - 1;
    const std::string referencia = texto.substr(a, b - a + 1);
    const std::string digitos = SubstituirTodos(SubstituirTodos(referencia, "&#x", ""), ";", "");
    texto = SubstituirTodos(texto, referencia, HexParaTexto(digitos));
  }
  return texto;
}

// The "&#x" rule in one pass, for texts whose every "&#x" is followed by hexadecimal
// digits and a ";" and none of whose characters is "&", "#" or "x". Then every copy
// of a reference is itself a whole reference, and no replacement can form a new
// "&#x" with its neighbours, so replacing each in turn equals the literal rule.
// Returns false (output unspecified) when the text is not of that kind.
bool ReferenciasHexRapido(std::string_view texto, std::string& saida) {
  saida.clear();
  saida.reserve(texto.size());
  std::size_t i = 0;
  for (std::size_t a; (a = texto.find("&#x", i)) != std::string_view::npos;) {
    std::size_t fim = a + 3;
    while (fim < texto.size() && DigitoHex(texto[fim])) ++fim;
    if (fim >= texto.size() || texto[fim] != ';') return false;
    const char32_t codigo = CodigoHex(texto.substr(a + 3, fim - a - 3));
    if (codigo == '&' || codigo == '#' || codigo == 'x') return false;
    saida.append(texto, i, a - i);
    if (fim > a + 3) AcrescentarCaractereUTF8(saida, codigo);
    i = fim + 1;
  }
  saida.append(texto, i);
  return true;
}

}  // namespace

std::string HexParaTexto(std::string_view digitos) {
  std::string texto;
  if (digitos.empty()) return texto;
  AcrescentarCaractereUTF8(texto, CodigoHex(digitos));
  return texto;
}

std::string DecodificarTextoCampo(std::string_view valor) {
  // Most fields hold no reference at all.
  if (!TemReferencia(valor)) return std::string(Aparar(valor));
  std::string texto = DecodificarEntidades(valor, kEntidadesCampo);
  if (texto.find("&#x") != std::string::npos) {
    std::string rapido;
    texto = ReferenciasHexRapido(texto, rapido) ? std::move(rapido)
                                                : ReferenciasHexLiteral(std::move(texto));
  }
  return std::string(Aparar(texto));
}

std::string DecodificarEntidadesDocumento(std::string_view texto, bool& temReferencia) {
  temReferencia = false;
  return DecodificarEntidades(texto, kEntidadesDocumento, &temReferencia);
}

std::string ConverterEntidadesXML(std::string_view texto, bool decodificar, bool /*origemUTF8*/) {
  if (decodificar) return DecodificarEntidades(texto, kEntidadesDocumento);
  std::string saida;
  saida.reserve(texto.size() + texto.size() / 8);
  for (char c : texto) {
    switch (c) {
      case '&':
        saida += "&amp;";
        break;
      case '<':
        saida += "&lt;";
        break;
      case '>':
        saida += "&gt;";
        break;
      case '"':
        saida += "&quot;";
        break;
      case '\'':
        saida += "&#39;";
        break;
      default:
        saida += c;
    }
  }
  return saida;
}

namespace {

// [inicio, fim) of the first processing instruction, or npos twice.
PosicaoDeclaracao PrimeiraInstrucao(std::string_view xml) {
  PosicaoDeclaracao pos;
  const std::size_t p = BuscarTexto(xml, "<?");
  if (p == std::string_view::npos) return pos;
  const std::size_t q = xml.find("?>", p + 2);
  if (q == std::string_view::npos) return pos;
  pos.inicio = p;
  pos.fim = q + 2;
  return pos;
}

}  // namespace

std::string ObterDeclaracaoXML(std::string_view xml) {
  const PosicaoDeclaracao pos = PrimeiraInstrucao(xml);
  if (!pos.Encontrada()) return {};
  return std::string(xml.substr(pos.inicio, pos.fim - pos.inicio));
}

std::string RemoverDeclaracaoXML(std::string_view xml) {
  const PosicaoDeclaracao pos = PrimeiraInstrucao(xml);
  if (!pos.Encontrada()) return std::string(xml);
  std::string saida(xml.substr(0, pos.inicio));
  saida.append(xml, pos.fim);
  return saida;
}

PosicaoDeclaracao LocalizarDeclaracaoXML(std::string_view xml) {
  const PosicaoDeclaracao pos = PrimeiraInstrucao(xml);
  if (!pos.Encontrada()) return pos;
  // The target is "xml" followed by a blank or the closing "?>".
  const std::string_view alvo = xml.substr(pos.inicio + 2, 4);
  const auto minuscula = [](char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c | 0x20 : c);
  };
  if (alvo.size() == 4 && minuscula(alvo[0]) == 'x' && minuscula(alvo[1]) == 'm' &&
      minuscula(alvo[2]) == 'l' &&
      (static_cast<unsigned char>(alvo[3]) <= 0x20 || alvo[3] == '?')) {
    return pos;
  }
  return PosicaoDeclaracao{};
}

namespace {

// Whether "<signature" in any letter case starts at some position of [de, ate).
bool AssinaturaEntre(std::string_view xml, std::size_t de, std::size_t ate) {
  static constexpr std::string_view kNome = "signature";
  const std::string_view parte = xml.substr(0, ate + 1);  // a pair starting before ate
  for (std::size_t p = BuscarPar(parte, de, '<', 's', true); p != std::string_view::npos;
       p = BuscarPar(parte, p + 1, '<', 's', true)) {
    if (xml.size() - p - 1 < kNome.size()) return false;
    bool igual = true;
    for (std::size_t k = 1; k < kNome.size() && igual; ++k) {
      const char c = xml[p + 1 + k];
      igual = (c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c) == kNome[k];
    }
    if (igual) return true;
  }
  return false;
}

}  // namespace

bool ContemAssinatura(std::string_view xml) {
  // An invoice's signature comes at its end, after everything it signs: looking at the
  // last few kilobytes first spares a pass over the whole text for a signed one.
  constexpr std::size_t kCauda = 8192;
  const std::size_t corte = xml.size() > kCauda ? xml.size() - kCauda : 0;
  return AssinaturaEntre(xml, corte, xml.size()) || AssinaturaEntre(xml, 0, corte);
}

}  // namespace nfe
