// One invoice item as a tree of elements, taken from the document's tag index in a
// single walk of the item's tags. The tag reader answers every field by searching
// the group's text for the field's first start and end tags; on an item whose tags
// nest plainly (the checks of Montar) those answers are the elements of the tree,
// so the item reader can ask the tree instead, a few steps per field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "nfe/indice/indice_tags_documento.h"
#include "nfe/indice/nome_tag.h"
#include "nfe/base/texto.h"

namespace nfe {

// Ownership: owns its node tables, which Montar refills (keeping their room); the
// nodes point into the text and index given to Montar, which must outlive the
// questions. Threads: one tree serves one thread (the item reader keeps one per
// thread); nothing in it is shared.
class ArvoreItem {
 public:
  static constexpr int kNenhum = -1;

  // Builds the tree of the item that starts at texto[de] and ends with the end tag of
  // its start tag, before limite; texto is the text indice was built on. On success
  // ate is where the item ends and proxima where the text's next tag starts (npos
  // when none). Returns false, and the tree must not be asked, unless the item is one
  // element "<det ...>...</det>" whose every other tag is "<N>", "</N>" or "<N/>" (no
  // attribute, no prefix), each end tag closing the last open element with the same
  // bytes, and no element inside another of the same name in any case. "<N/>" is an
  // empty element named "N/", as the index names it; a '<' that starts no tag the
  // index knows is text to both the tree and the searches. Then the tag reader's
  // answers are these: a group is the nth element of that exact name in the subtree,
  // a field the first element of that name in any case.
  bool Montar(const IndiceTagsDocumento& indice, std::string_view texto, std::size_t de,
              std::size_t limite, std::size_t& ate, std::size_t& proxima);

  // The item element itself.
  static constexpr int Raiz() { return 0; }

  // The ocorrencia-th element (from 1) named exactly nome within grupo, grupo
  // included, in document order; kNenhum when there is none or grupo is kNenhum.
  int Grupo(int grupo, const NomeTag& nome, int ocorrencia) {
    // Most groups asked for are ones the item does not have at all.
    if (nome.Numero() >= 0) {
      const auto k = static_cast<std::size_t>(nome.Numero());
      if (k >= marcada_.size() || marcada_[k] != geracao_) {
        salto_.elemento = kNenhum;
        return kNenhum;
      }
    }
    return GrupoLongo(grupo, nome, ocorrencia);
  }

  // The text of the first element named nome in any case within grupo (grupo
  // included), trimmed; the empty text when there is none or grupo is kNenhum. A group
  // asked for a second field gets a directory of its names, so that every later field
  // costs one look.
  std::string_view Conteudo(int grupo, const NomeTag& nome) {
    // Most fields asked are listed names the group's directory has no element of.
    if (grupo == diretorioDe_ && diretorioPronto_ && nome.Numero() >= 0) {
      const auto k = static_cast<std::size_t>(nome.Numero());
      if (k >= noDiretorio_.size() || noDiretorio_[k] != geracaoDiretorio_) return {};
    }
    return ConteudoLongo(grupo, nome);
  }

  // The element's text, from its start tag through its end tag.
  std::string_view Texto(int elemento) const;

  // Elements are numbered in document order; an element's subtree runs from it to
  // Ultimo(elemento).
  int Ultimo(int elemento) const { return elementos_[static_cast<std::size_t>(elemento)].ultimo; }
  // The key of the element's name, as the index gives it.
  int ChaveDo(int elemento) const { return elementos_[static_cast<std::size_t>(elemento)].chave; }
  // What Conteudo gives when this element is the field's first.
  std::string_view ConteudoDo(int elemento) const {
    const Elemento& el = elementos_[static_cast<std::size_t>(elemento)];
    return Aparar(texto_.substr(el.conteudo, el.fecha - el.conteudo));
  }

 private:
  struct Elemento {
    std::uint32_t abre;      // the start tag's '<'
    std::uint32_t conteudo;  // just after the start tag's '>'
    std::uint32_t fecha;     // the end tag's '<'
    std::int32_t chave;
    std::int32_t ultimo;   // the last element of its subtree (itself when it has none)
    std::int32_t proximo;  // the next element with the same key, or kNenhum
    std::uint8_t tamanho;  // of the name
  };

  int Chave(const NomeTag& nome) const;
  int GrupoLongo(int grupo, const NomeTag& nome, int ocorrencia);
  void ConstruirDiretorio(int grupo);
  std::string_view ConteudoLongo(int grupo, const NomeTag& nome);
  // The first element of the key at or after elemento grupo and within its subtree.
  int PrimeiroEm(int chave, int grupo);
  bool Exato(const Elemento& e, std::string_view nome) const {
    if (e.tamanho != nome.size()) return false;
    // Names are short: a loop beats a call to memcmp.
    const char* const escrito = texto_.data() + e.abre + 1;
    for (std::size_t i = 0; i < nome.size(); ++i) {
      if (escrito[i] != nome[i]) return false;
    }
    return true;
  }
  void Crescer(int chave);

  const IndiceTagsDocumento* indice_ = nullptr;
  std::string_view texto_;
  std::vector<Elemento> elementos_;  // in document order (start tags)
  std::vector<int> pilha_;
  std::size_t proximaTag_ = 0;  // into the index's tags, just after the last item built
  // Per key, valid where marcada_ holds this item's geracao_.
  std::uint32_t geracao_ = 0;
  std::vector<std::uint32_t> marcada_;
  std::vector<int> primeiro_;           // its first element
  std::vector<int> ultimo_;             // its last element, while building
  std::vector<int> cursor_;             // an element of the key no later than the last answer
  std::vector<std::uint32_t> naPilha_;  // geracao_ while an element of the key is open
  // The directory of one group: per key, its first element there, valid where
  // noDiretorio_ holds geracaoDiretorio_.
  int diretorioDe_ = kNenhum;
  bool diretorioPronto_ = false;
  std::uint32_t geracaoDiretorio_ = 0;
  std::vector<std::uint32_t> noDiretorio_;
  std::vector<int> doDiretorio_;
  // The last group answered, so that reading occurrence n + 1 goes on from there.
  struct Salto {
    int grupo = kNenhum;
    int chave = -1;
    std::string_view nome;
    int ocorrencia = 0;
    int elemento = kNenhum;
  } salto_;
};

}  // namespace nfe
