// Where every start and end tag of one document is. Cutting a group out of a large
// invoice means finding its first end tag and then its start tag, and reading a field
// means finding its start and end tags inside the group; looked up here each costs a
// short walk instead of a scan of the text. An invoice is read with some thousand
// such questions, nearly all about names that move forward through the document, so
// each name remembers where its last answer was.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "nfe/indice/hash_nome_tag.h"
#include "nfe/indice/nomes_conhecidos.h"

namespace nfe {

// Ownership: points into the text it was built on (Construir) and owns only its
// tables; the text must outlive the index and stay unchanged until it is built again.
// Threads: none of its own and no locks. Answering a question moves the name's
// remembered place (mutable), so even the const members must not run on two threads
// at once; one index per thread, or per reader.
class IndiceTagsDocumento {
 public:
  // The forms the tag reader searches for: "</N>", "</N:", "<N>", "<N " and "<N:",
  // and "</N>" and "<N>" with N matched without regard to (ASCII) case, as simple
  // fields are read.
  enum class Forma : std::uint8_t {
    FechaMaior,
    FechaDoisPontos,
    AbreMaior,
    AbreEspaco,
    AbreDoisPontos,
    FechaMaiorSemCaixa,
    AbreMaiorSemCaixa,
  };

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  static constexpr std::size_t kNomeMaximo = 64;

  // Every tag of one name, whatever its case: found once, then asked per form.
  class Nome {
   public:
    bool Existe() const { return id_ >= 0; }

   private:
    friend class IndiceTagsDocumento;
    std::string_view nome_;
    int id_ = -1;
  };

  // Indexes texto, which must stay alive and unchanged while the index is used.
  // Returns false (and indexes nothing) for a text too large for 32-bit offsets.
  bool Construir(std::string_view texto);

  // Whether a name can be looked up: 1 to kNomeMaximo bytes, none of them one of
  // "<>: /" (those would let an occurrence of the form end inside the name) or below
  // 0x20 (a tag whose name holds one is not indexed: no name the readers ask for does).
  static constexpr bool Indexavel(std::string_view nome) {
    if (nome.empty() || nome.size() > kNomeMaximo) return false;
    for (const char c : nome) {
      if (c == '<' || c == '>' || c == ':' || c == ' ' || c == '/' ||
          static_cast<unsigned char>(c) < 0x20) {
        return false;
      }
    }
    return true;
  }

  // The tags named nome (Indexavel) in any case; !Existe() when the text has none.
  Nome Procurar(std::string_view nome) const;
  // The same, with the name's HashNomeTag already known.
  Nome Procurar(std::string_view nome, std::uint32_t espalho) const {
    return Procurar(nome, espalho, nomes_conhecidos::NumeroDe(nome.data(), nome.size(), espalho));
  }
  // The same, with the name's number among nomes_conhecidos (-1 when not listed) known.
  Nome Procurar(std::string_view nome, std::uint32_t espalho, int numero) const {
    if (numero < 0) return ProcurarNaoListado(nome, espalho);
    Nome r;
    r.nome_ = nome;
    const auto k = static_cast<std::size_t>(numero);
    if (k + 1 < primeiraDaChave_.size() &&
        (primeiraDaChave_[k] != primeiraDaChave_[k + 1] || naRegiao_[k] != 0)) {
      r.id_ = numero;
    }
    return r;
  }

  // Whether the text has no tag at all of the listed name with that number.
  bool SemMarcas(int numero) const {
    const auto k = static_cast<std::size_t>(numero);
    return k + 1 < primeiraDaChave_.size() && primeiraDaChave_[k] == primeiraDaChave_[k + 1] &&
           naRegiao_[k] == 0;
  }

  // The offset of the first occurrence of the tag in `forma` that lies wholly inside
  // [de, ate) of the indexed text, or npos.
  std::size_t Primeira(const Nome& nome, Forma forma, std::size_t de, std::size_t ate) const;
  std::size_t Primeira(std::string_view nome, Forma forma, std::size_t de, std::size_t ate) const {
    return Primeira(Procurar(nome), forma, de, ate);
  }

  // What ends a tag's name: '>', ':' or a blank.
  enum Fim : std::uint8_t { kMaior, kDoisPontos, kEspaco };
  // A simple field "<N>value</N>" is one mark, not two: its end tag, written as its
  // start tag, is the very next tag, so nothing of the same name lies between them.
  struct Marca {
    std::uint32_t posicao;  // of the '<'
    std::uint8_t fecha;     // 1 for "</"
    std::uint8_t fim;       // Fim
    std::uint16_t par;      // for a start tag: how far its end tag's '<' lies; 0 if not so
  };
  // Every mark of the text in order, each with its name's key (as Chave gives it);
  // every '<' that opens no tag of a searched form (a name too long, empty, or cut by a
  // '<' or a control byte) has none. Valid until the next Construir.
  const std::vector<std::pair<int, Marca>>& EmOrdem() const { return lidas_; }
  // The length of the name of each of EmOrdem(), in the same order.
  const std::uint8_t* TamanhosDosNomes() const { return tamanhos_.data(); }
  // The index into EmOrdem() of the first tag at or after posicao.
  std::size_t PrimeiraEmOrdem(std::size_t posicao) const;
  // How many keys the tags carry: every key is below this.
  std::size_t Chaves() const { return primeiraDaChave_.size() - 1; }
  // The key tags of this name carry in EmOrdem(); -1 when the text has none.
  int Chave(const Nome& nome) const { return nome.id_; }

  // Primeira in both forms of a simple field at once, "<N>" and "</N>" without regard
  // to case: the first of each that lies wholly inside [de, ate), or npos.
  void PrimeirasDoCampo(const Nome& nome, std::size_t de, std::size_t ate, std::size_t& abre,
                        std::size_t& fecha) const {
    abre = npos;
    fecha = npos;
    if (!nome.Existe() || de >= ate) return;
    // Answered here when the remembered mark, or the one after it (the same field of
    // the next item), is the name's first at or after de and either lies beyond the
    // group or is the field itself; anything else takes the long road.
    const auto k = static_cast<std::size_t>(nome.id_);
    CompletarSeNaRegiao(k, de, ate);
    if (const std::uint32_t i = PrimeiraPelaDica(k, de, dica_[k]); i != kSemDica) {
      const Marca m = marcas_[i];
      const std::size_t tamanhoAbre = nome.nome_.size() + 2;
      if (m.posicao + tamanhoAbre > ate) {
        dica_[k] = i;
        return;
      }
      if (m.par != 0) {
        dica_[k] = i;
        abre = m.posicao;
        if (std::size_t{m.posicao} + m.par + tamanhoAbre + 1 <= ate) fecha = m.posicao + m.par;
        return;
      }
    }
    PrimeirasDoCampoLongo(nome, de, ate, abre, fecha);
  }

 private:
  struct Casa {
    int id = -1;  // into chaves_; -1 when free
    std::uint32_t espalho = 0;
  };

  // Keys from 0 to nomes_conhecidos::kQuantidade - 1 are the listed names; the names
  // of a document not listed there follow, numbered as they are first seen.
  static constexpr int kListados = nomes_conhecidos::kQuantidade;
  int Inserir(std::string_view nome, std::uint32_t espalho);
  Nome ProcurarNaoListado(std::string_view nome, std::uint32_t espalho) const;
  void Crescer();
  // Index into marcas_ of the name's first mark at or after de.
  std::uint32_t PrimeiraDesde(int id, std::size_t de) const;
  // The same when the remembered mark d or the one after it is that mark and no field
  // starting before de ends after it; kSemDica when that cannot be told at once (then
  // there may be no such mark at all).
  static constexpr std::uint32_t kSemDica = 0xFFFFFFFF;
  std::uint32_t PrimeiraPelaDica(std::size_t k, std::size_t de, std::uint32_t d) const {
    const std::uint32_t comeco = primeiraDaChave_[k];
    const std::uint32_t final = primeiraDaChave_[k + 1];
    if (d < final && marcas_[d].posicao < de) ++d;
    if (d >= final || marcas_[d].posicao < de) return kSemDica;
    if (d == comeco) return d;
    const Marca& antes = marcas_[d - 1];
    if (antes.posicao >= de) return kSemDica;
    if (antes.par != 0 && std::size_t{antes.posicao} + antes.par >= de) return kSemDica;
    return d;
  }
  void PrimeirasDoCampoLongo(const Nome& nome, std::size_t de, std::size_t ate, std::size_t& abre,
                             std::size_t& fecha) const;

  // The items of an invoice, from its first "<det " to its last "</det>", hold most of
  // its tags, and they are read from their trees, through EmOrdem alone. Their marks are
  // left out of the per-name lists until a question about a name they hold reaches
  // into them (the items read by the searches, or a name the header shares with them):
  // then the lists are completed, once.
  void Ordenar(std::size_t foraDe, std::size_t foraAte) const;
  void CompletarSeNaRegiao(std::size_t k, std::size_t de, std::size_t ate) const {
    if (naRegiao_[k] != 0 && de < regiaoAte_ && ate > regiaoDe_) Ordenar(0, 0);
  }

  std::string_view texto_;
  // Buffers are kept between documents.
  std::vector<Casa> tabela_;  // open addressing over chaves_
  // One bit per hash value (folded) of the unlisted names present, so that asking
  // for a name the document does not hold mostly ends at this bit.
  std::array<std::uint64_t, 64> presentes_{};
  std::vector<std::string_view> chaves_;  // each unlisted name as first written
  // Per key, into marcas_; one more at the end. Both are completed when a question
  // needs the marks of the items.
  mutable std::vector<std::uint32_t> primeiraDaChave_;
  mutable std::vector<Marca> marcas_;  // grouped by key, ascending within a key
  // The text the marks left out of marcas_ span, and per key whether it has any there.
  mutable std::size_t regiaoDe_ = 0, regiaoAte_ = 0;
  mutable std::vector<std::uint8_t> naRegiao_;
  std::vector<std::uint32_t> menores_;        // where each '<' is, while building
  std::vector<std::pair<int, Marca>> lidas_;  // (key, mark) in text order
  std::vector<std::uint8_t> tamanhos_;        // the name length of each of lidas_
  // Per key, where its last answer started: fields are asked in document order, so
  // the next answer is usually there or a few marks further on.
  mutable std::vector<std::uint32_t> dica_;
};

}  // namespace nfe
