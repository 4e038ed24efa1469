// Where every start and end tag of one document is. Cutting a group out of a large
// invoice means finding its first end tag and then its start tag; looked up here that
// costs a binary search instead of a scan of the text, which matters because the
// reader asks for some thirty groups per invoice, most of them absent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace nfe {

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

  // Indexes texto, which must stay alive and unchanged while the index is used.
  // Returns false (and indexes nothing) for a text too large for 32-bit offsets.
  bool Construir(std::string_view texto);

  // Whether a name can be looked up: 1 to kNomeMaximo bytes, none of them one of
  // "<>: /" (those would let an occurrence of the form end inside the name).
  static bool Indexavel(std::string_view nome);

  // The offset of the first occurrence of the tag `nome` (Indexavel) in `forma` that
  // lies wholly inside [de, ate) of the indexed text, or npos.
  std::size_t Primeira(std::string_view nome, Forma forma, std::size_t de, std::size_t ate) const;

 private:
  struct Chave {
    std::string_view nome;
    Forma forma;
    std::uint32_t espalho;
  };
  static std::uint32_t Espalhar(std::string_view nome, Forma forma);
  int Procurar(std::string_view nome, Forma forma) const;  // key id or -1
  int Inserir(std::string_view nome, Forma forma, std::uint32_t espalho);
  void Crescer();

  std::string_view texto_;
  // Buffers are kept between documents: an invoice's items are indexed one by one.
  std::vector<int> tabela_;  // open addressing over chaves_, -1 when free
  std::vector<Chave> chaves_;
  std::vector<std::uint32_t> primeiraDaChave_;  // per key, into posicoes_; one more at the end
  std::vector<std::uint32_t> posicoes_;         // of each key's '<', grouped by key, ascending
  std::vector<std::pair<int, std::uint32_t>> marcas_;  // (key, position) in text order
};

}  // namespace nfe
