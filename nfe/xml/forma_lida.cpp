#include "nfe/xml/forma_lida.h"

#include <cstring>
#include <utility>

#include "nfe/xml/busca_texto.h"
#include "nfe/xml/xml_texto.h"

namespace nfe {

namespace {

constexpr std::size_t npos = std::string_view::npos;

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Maiuscula(a[i]) != Maiuscula(b[i])) return false;
  }
  return true;
}

bool Letra(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A character reference at texto[p] ("&#" digits ";" or "&#x" hex digits ";"): its
// length and code point; 0 when it is none or names no character XML allows.
std::size_t Referencia(std::string_view texto, std::size_t p, char32_t& codigo) {
  std::size_t i = p + 2;
  const bool hex = i < texto.size() && texto[i] == 'x';
  if (hex) ++i;
  const std::size_t digitos = i;
  codigo = 0;
  for (; i < texto.size() && texto[i] != ';'; ++i) {
    const char c = texto[i];
    int valor;
    if (c >= '0' && c <= '9') {
      valor = c - '0';
    } else if (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      valor = (c | 0x20) - 'a' + 10;
    } else {
      return 0;
    }
    codigo = codigo * (hex ? 16 : 10) + static_cast<char32_t>(valor);
    if (codigo > 0x10FFFF) return 0;
  }
  if (i == digitos || i >= texto.size()) return 0;
  const bool permitido = codigo == 0x9 || codigo == 0xA || codigo == 0xD ||
                         (codigo >= 0x20 && codigo <= 0xD7FF) ||
                         (codigo >= 0xE000 && codigo <= 0xFFFD) || codigo >= 0x10000;
  return permitido ? i + 1 - p : 0;
}

// Where a character is markup, the hexadecimal reference that stands for it.
const char* ReferenciaDeMarcacao(char32_t c) {
  switch (c) {
    case '<':
      return "&#x3C;";
    case '>':
      return "&#x3E;";
    case '&':
      return "&#x26;";
    case '"':
      return "&#x22;";
    case '\'':
      return "&#x27;";
    default:
      return nullptr;
  }
}

void AcrescentarCaractere(std::string& saida, char32_t c) {
  if (const char* referencia = ReferenciaDeMarcacao(c)) {
    saida += referencia;
  } else {
    AcrescentarCaractereUTF8(saida, c);
  }
}

// The text of a CDATA section: its markup characters as references.
void AcrescentarSecaoCDATA(std::string& saida, std::string_view texto) {
  for (const char c : texto) {
    if (c == '<' || c == '>' || c == '&') {
      saida += ReferenciaDeMarcacao(static_cast<unsigned char>(c));
    } else {
      saida += c;
    }
  }
}

// The local name of the element a start tag at tag[0] == '<' opens; empty for an end
// tag, an empty-element tag, a declaration or an instruction.
std::string_view ElementoAberto(std::string_view tag) {
  if (tag.size() < 2 || tag[1] == '/' || tag[1] == '?' || tag[1] == '!') return {};
  if (tag.size() >= 2 && tag[tag.size() - 2] == '/' && tag.back() == '>') return {};
  std::size_t fim = 1;
  while (fim < tag.size() && std::strchr(" \t\r\n/>", tag[fim]) == nullptr) ++fim;
  std::string_view nome = tag.substr(1, fim - 1);
  const std::size_t doisPontos = nome.rfind(':');
  if (doisPontos != npos) nome.remove_prefix(doisPontos + 1);
  return nome;
}

// Copies texto[de, ate) into saida with its character references resolved, or, in a
// free text, kept and listed.
void CopiarTexto(std::string_view texto, std::size_t de, std::size_t ate, std::string_view elemento,
                 bool livre, FormaLida& forma) {
  std::string& saida = forma.texto;
  std::size_t i = de;
  while (i < ate) {
    const void* achado = std::memchr(texto.data() + i, '&', ate - i);
    if (achado == nullptr) break;
    const auto p = static_cast<std::size_t>(static_cast<const char*>(achado) - texto.data());
    saida.append(texto, i, p - i);
    char32_t codigo = 0;
    const std::size_t tamanho =
        p + 1 < ate && texto[p + 1] == '#' ? Referencia(texto.substr(0, ate), p, codigo) : 0;
    if (tamanho == 0) {
      saida += '&';
      i = p + 1;
      continue;
    }
    if (livre) {
      saida.append(texto, p, tamanho);
      // Hexadecimal references and "&#39;" the text fields decode; other decimal
      // ones they show as written.
      if (texto[p + 2] != 'x' && texto.compare(p, tamanho, "&#39;") != 0) {
        ReferenciaMantida mantida{std::string(elemento), std::string(texto.substr(p, tamanho)), {}, p};
        AcrescentarCaractereUTF8(mantida.caractere, codigo);
        forma.mantidas.push_back(std::move(mantida));
      }
    } else {
      AcrescentarCaractere(saida, codigo);
    }
    i = p + tamanho;
  }
  saida.append(texto, i, ate - i);
}

}  // namespace

bool PrecisaFormaLida(std::string_view xml) {
  if (BuscarPar(xml, 0, '<', '!') != npos) return true;
  for (const char* p = xml.data(); p != nullptr;) {
    const auto resto = static_cast<std::size_t>(xml.data() + xml.size() - p);
    p = static_cast<const char*>(std::memchr(p, '&', resto));
    if (p == nullptr) break;
    if (++p < xml.data() + xml.size() && *p == '#') return true;
  }
  return false;
}

bool TextoLivre(std::string_view elemento) {
  if (elemento.size() >= 2 && (elemento[0] == 'x' || elemento[0] == 'X') && Letra(elemento[1])) {
    return true;
  }
  static constexpr std::string_view kLivres[] = {
      "natOp", "nro",   "infCpl", "infAdFisco", "infAdProd", "email",
      "esp",   "marca", "uCom",   "uTrib",      "descANP",   "descr",
  };
  for (const std::string_view livre : kLivres) {
    if (IguaisSemCaixa(elemento, livre)) return true;
  }
  return false;
}

FormaLida LerFormaLida(std::string_view xml) {
  FormaLida forma;
  std::string& saida = forma.texto;
  saida.reserve(xml.size());
  std::string_view elemento;  // the element the text being copied belongs to
  bool livre = false;
  std::size_t i = 0;
  while (i < xml.size()) {
    const std::size_t p = xml.find('<', i);
    const std::size_t fimTexto = p == npos ? xml.size() : p;
    CopiarTexto(xml, i, fimTexto, elemento, livre, forma);
    if (p == npos) break;
    const std::string_view resto = xml.substr(p);
    if (resto.starts_with("<!--")) {
      const std::size_t fim = xml.find("-->", p + 4);
      if (fim == npos) {
        saida.append(resto);
        break;
      }
      i = fim + 3;  // a comment is nothing
      continue;
    }
    if (resto.starts_with("<![CDATA[")) {
      const std::size_t fim = xml.find("]]>", p + 9);
      if (fim == npos) {
        saida.append(resto);
        break;
      }
      AcrescentarSecaoCDATA(saida, xml.substr(p + 9, fim - p - 9));
      i = fim + 3;
      continue;
    }
    const std::size_t fecha = xml.find('>', p + 1);
    const std::size_t fimTag = fecha == npos ? xml.size() : fecha + 1;
    const std::string_view tag = xml.substr(p, fimTag - p);
    // Attribute values are codes (Id, versao, nItem): their references are resolved.
    // A reference in the name is no XML, and resolved could make a comment's opener.
    std::size_t fimNome = p + 1;
    while (fimNome < fimTag && std::strchr(" \t\r\n/>", xml[fimNome]) == nullptr) ++fimNome;
    saida.append(xml, p, fimNome - p);
    CopiarTexto(xml, fimNome, fimTag, {}, false, forma);
    elemento = ElementoAberto(tag);
    livre = !elemento.empty() && TextoLivre(elemento);
    i = fimTag;
  }
  return forma;
}

}  // namespace nfe
