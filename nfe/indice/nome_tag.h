// A tag name the reader asks for. Names written in the code are trimmed, checked and
// hashed when the program is compiled, so that reading one of the thousand fields of
// an invoice spends nothing on its name; a name made at run time is prepared once,
// when it is made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "nfe/indice/indice_tags_documento.h"
#include "nfe/indice/nomes_conhecidos.h"

namespace nfe {

// A NomeTag is a small value that only points at the characters of its name: a name
// written in the code lives for the whole program, but one made from a run-time text
// must not outlive that text. A text passed straight to a reader's question lives as
// long as the question, which is what the implicit conversions are for; a NomeTag
// kept beyond that must be made from a text that stays, so one made from a temporary
// string is refused. Immutable once made, so any thread may read it.
class NomeTag {
 public:
  constexpr NomeTag() : NomeTag(std::string_view(), Preparar{}) {}
  // A name written in the code ("xNome").
  consteval NomeTag(const char* nome) : NomeTag(std::string_view(nome), Preparar{}) {}
  constexpr NomeTag(std::string_view nome) : NomeTag(nome, Preparar{}) {}
  NomeTag(const std::string& nome) : NomeTag(std::string_view(nome), Preparar{}) {}
  NomeTag(std::string&&) = delete;

  // The name without surrounding blanks and control characters.
  constexpr std::string_view Nome() const { return nome_; }
  // HashNomeTag::De(Nome()).
  constexpr std::uint32_t Espalho() const { return espalho_; }
  // IndiceTagsDocumento::Indexavel(Nome()).
  constexpr bool Indexavel() const { return indexavel_; }
  // nomes_conhecidos::Numero(Nome()): -1 for a name not listed there.
  constexpr int Numero() const { return numero_; }

 private:
  struct Preparar {};
  constexpr NomeTag(std::string_view nome, Preparar)
      : nome_(Aparada(nome)),
        espalho_(HashNomeTag::De(nome_)),
        indexavel_(IndiceTagsDocumento::Indexavel(nome_)),
        numero_(static_cast<std::int16_t>(Numerar(nome_, espalho_))) {}

  static constexpr int Numerar(std::string_view nome, std::uint32_t espalho) {
    if (std::is_constant_evaluated()) return nomes_conhecidos::Numero(nome);
    return nomes_conhecidos::NumeroDe(nome.data(), nome.size(), espalho);
  }

  static constexpr std::string_view Aparada(std::string_view t) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= 0x20) t.remove_prefix(1);
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= 0x20) t.remove_suffix(1);
    return t;
  }

  std::string_view nome_;
  std::uint32_t espalho_;
  bool indexavel_;
  std::int16_t numero_;
};

}  // namespace nfe
