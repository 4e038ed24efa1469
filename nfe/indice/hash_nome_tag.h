// A hash of tag names that ignores ASCII case, the same at compile time and at run time.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace nfe {

// Names are read from the text a word at a time with their first byte lowest, as the
// tables built at compile time store them.
static_assert(std::endian::native == std::endian::little, "words are read little-endian");

// A hash of a tag name that ignores ASCII case. The name is taken as words of eight
// bytes with bit 5 of every byte cleared, which merges each letter with its other
// case (and a few other pairs, which the comparison that follows a hash match tells
// apart), and zero bytes beyond its end. The first two words and the length are
// mixed whatever the length, so a name of up to sixteen bytes, nearly every tag,
// costs three multiplications that do not wait on one another and no branch: every
// tag of a document waits on its name's hash before its table lookup, so the hash is
// short rather than thorough, and the tables use its well-mixed high half. The words
// are what the listed names' table compares too.
class HashNomeTag {
 public:
  static constexpr std::size_t kCurto = 16;

  // Bytes i to i + 7 of the name as one word, bit 5 of each cleared, zero beyond it.
  static constexpr std::uint64_t PalavraDobrada(std::string_view nome, std::size_t i) {
    std::uint64_t w = 0;
    for (std::size_t k = 0; k < 8 && i + k < nome.size(); ++k) {
      w |= static_cast<std::uint64_t>(static_cast<unsigned char>(nome[i + k]) & 0xDFu) << (8 * k);
    }
    return w;
  }

  // The hash of a name of n bytes in three steps: Comeco takes its first two folded
  // words, Mais each later one (bytes 16 on, eight at a time), Final gives the value.
  static constexpr std::uint64_t Comeco(std::uint64_t primeira, std::uint64_t segunda,
                                        std::size_t n) {
    return primeira * 0x9E3779B97F4A7C15ULL + segunda * 0xC2B2AE3D27D4EB4FULL +
           std::uint64_t{n} * 0x165667B19E3779F9ULL;
  }
  static constexpr std::uint64_t Mais(std::uint64_t h, std::uint64_t palavra) {
    return Misturar(h ^ palavra);
  }
  static constexpr std::uint32_t Final(std::uint64_t h) {
    return static_cast<std::uint32_t>(h >> 32);
  }

  static constexpr std::uint32_t De(std::string_view nome) {
    std::uint64_t h = Comeco(PalavraDobrada(nome, 0), PalavraDobrada(nome, 8), nome.size());
    for (std::size_t i = kCurto; i < nome.size(); i += 8) h = Mais(h, PalavraDobrada(nome, i));
    return Final(h);
  }

  // The two folded words of a name of n bytes (n up to kCurto) at nome, of which
  // kCurto bytes can be read.
  static void PalavrasCurtas(const char* nome, std::size_t n, std::uint64_t& primeira,
                             std::uint64_t& segunda) {
    const Mascaras m = kMascaras[n];
    primeira = Palavra(nome) & m.primeira & kSemCaixa;
    segunda = Palavra(nome + 8) & m.segunda & kSemCaixa;
  }

  // The eight bytes at p as one word (the first byte lowest on this processor).
  static std::uint64_t Palavra(const void* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }

  // Which bytes of the two words at a name's start belong to a name of n bytes, n up to
  // kCurto: looked up rather than computed, so taking them costs no branch on n.
  struct Mascaras {
    std::uint64_t primeira, segunda;
  };
  static constexpr Mascaras MascarasDe(std::size_t n) { return kMascaras[n]; }

 private:
  static constexpr std::uint64_t kSemCaixa = 0xDFDFDFDFDFDFDFDFULL;
  static constexpr std::uint64_t Misturar(std::uint64_t x) {
    x *= 0x9E3779B97F4A7C15ULL;
    return x ^ (x >> 29);
  }
  static constexpr std::uint64_t PrimeirosBytes(std::size_t n) {
    return n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
  }
  static constexpr std::array<Mascaras, kCurto + 1> MontarMascaras() {
    std::array<Mascaras, kCurto + 1> m{};
    for (std::size_t n = 0; n <= kCurto; ++n) {
      m[n] = {PrimeirosBytes(n), n > 8 ? PrimeirosBytes(n - 8) : 0};
    }
    return m;
  }
  static const std::array<Mascaras, kCurto + 1> kMascaras;
};

inline constexpr std::array<HashNomeTag::Mascaras, HashNomeTag::kCurto + 1> HashNomeTag::kMascaras =
    HashNomeTag::MontarMascaras();

}  // namespace nfe
