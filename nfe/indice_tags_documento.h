// Where every start and end tag of one document is. Cutting a group out of a large
// invoice means finding its first end tag and then its start tag, and reading a field
// means finding its start and end tags inside the group; looked up here each costs a
// hash probe and a short walk instead of a scan of the text. An invoice is read with
// some thousand such questions, nearly all about names that move forward through the
// document, so each name remembers where its last answer was.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace nfe {

// A hash of a tag name that ignores ASCII case. Bytes are gathered eight at a time
// and mixed once per word, so a name costs a shift and an or per byte; clearing bit 5
// of every byte merges each letter with its other case (and a few other pairs, which
// the comparison that follows a hash match tells apart).
class EspalhoNome {
 public:
  constexpr void Byte(unsigned char c) {
    palavra_ |= static_cast<std::uint64_t>(c & 0xDFu) << (8 * ocupados_);
    if (++ocupados_ == 8) {
      h_ = Misturar(h_ ^ palavra_);
      palavra_ = 0;
      ocupados_ = 0;
    }
  }
  constexpr std::uint32_t Valor() const {
    const std::uint64_t h = Misturar(h_ ^ palavra_ ^ (static_cast<std::uint64_t>(ocupados_) << 61));
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }
  static constexpr std::uint32_t De(std::string_view nome) {
    EspalhoNome e;
    for (const char c : nome) e.Byte(static_cast<unsigned char>(c));
    return e.Valor();
  }
  // De(string_view(nome, n)), reading whole words where eight bytes past the name
  // still lie before fim: what the tag index does for every tag of a document.
  static std::uint32_t DeTexto(const char* nome, std::size_t n, const char* fim) {
    if constexpr (std::endian::native == std::endian::little) {
      if (static_cast<std::size_t>(fim - nome) >= n + 8) {
        EspalhoNome e;
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) e.h_ = Misturar(e.h_ ^ (Palavra(nome + i) & kSemCaixa));
        const std::size_t resto = n - i;
        if (resto != 0) {
          e.palavra_ = Palavra(nome + i) & kSemCaixa & ((std::uint64_t{1} << (8 * resto)) - 1);
          e.ocupados_ = static_cast<unsigned>(resto);
        }
        return e.Valor();
      }
    }
    return De(std::string_view(nome, n));
  }

 private:
  static constexpr std::uint64_t kSemCaixa = 0xDFDFDFDFDFDFDFDFULL;
  static std::uint64_t Palavra(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  static constexpr std::uint64_t Misturar(std::uint64_t x) {
    x *= 0x9E3779B97F4A7C15ULL;
    return x ^ (x >> 29);
  }
  std::uint64_t h_ = 0x2545F4914F6CDD1DULL;
  std::uint64_t palavra_ = 0;
  unsigned ocupados_ = 0;
};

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
  // "<>: /" (those would let an occurrence of the form end inside the name).
  static constexpr bool Indexavel(std::string_view nome) {
    if (nome.empty() || nome.size() > kNomeMaximo) return false;
    for (const char c : nome) {
      if (c == '<' || c == '>' || c == ':' || c == ' ' || c == '/') return false;
    }
    return true;
  }

  // The tags named nome (Indexavel) in any case; !Existe() when the text has none.
  Nome Procurar(std::string_view nome) const;
  // The same, with the name's EspalhoNome already known.
  Nome Procurar(std::string_view nome, std::uint32_t espalho) const;

  // The offset of the first occurrence of the tag in `forma` that lies wholly inside
  // [de, ate) of the indexed text, or npos.
  std::size_t Primeira(const Nome& nome, Forma forma, std::size_t de, std::size_t ate) const;
  std::size_t Primeira(std::string_view nome, Forma forma, std::size_t de, std::size_t ate) const {
    return Primeira(Procurar(nome), forma, de, ate);
  }

  // Primeira in both forms of a simple field at once, "<N>" and "</N>" without regard
  // to case: the first of each that lies wholly inside [de, ate), or npos.
  void PrimeirasDoCampo(const Nome& nome, std::size_t de, std::size_t ate, std::size_t& abre,
                        std::size_t& fecha) const;

 private:
  // How a tag ends after its name; with the slash, the written form of the tag.
  enum Fim : std::uint8_t { kMaior, kDoisPontos, kEspaco };
  // A simple field "<N>value</N>" is one mark, not two: its end tag, written as its
  // start tag, is the very next tag, so nothing of the same name lies between them.
  struct Marca {
    std::uint32_t posicao;  // of the '<'
    std::uint8_t fecha;     // 1 for "</"
    std::uint8_t fim;       // Fim
    std::uint16_t par;      // for a start tag: how far its end tag's '<' lies; 0 if not so
  };
  struct Casa {
    int id = -1;  // into chaves_; -1 when free
    std::uint32_t espalho = 0;
  };

  int Inserir(std::string_view nome, std::uint32_t espalho);
  void Crescer();
  // Index into marcas_ of the name's first mark at or after de.
  std::uint32_t PrimeiraDesde(int id, std::size_t de) const;

  std::string_view texto_;
  // Buffers are kept between documents.
  std::vector<Casa> tabela_;  // open addressing over chaves_
  // One bit per hash value (folded) of the names present: nearly half the fields an
  // invoice is asked for are not in it, and most of those end at this bit.
  std::array<std::uint64_t, 64> presentes_{};
  std::vector<std::string_view> chaves_;  // each name as first written
  std::vector<std::uint32_t> primeiraDaChave_;  // per key, into marcas_; one more at the end
  std::vector<Marca> marcas_;                   // grouped by key, ascending within a key
  std::vector<std::pair<int, Marca>> lidas_;    // (key, mark) in text order while building
  // Per key, where its last answer started: fields are asked in document order, so
  // the next answer is usually there or a few marks further on.
  mutable std::vector<std::uint32_t> dica_;
};

}  // namespace nfe
