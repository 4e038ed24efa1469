// A hash of tag names that ignores ASCII case, the same at compile time and at run time.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

  // The eight bytes at p as one word (the first byte lowest on this processor).
  static std::uint64_t Palavra(const void* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }

 private:
  static constexpr std::uint64_t kSemCaixa = 0xDFDFDFDFDFDFDFDFULL;
  static constexpr std::uint64_t Misturar(std::uint64_t x) {
    x *= 0x9E3779B97F4A7C15ULL;
    return x ^ (x >> 29);
  }
  std::uint64_t h_ = 0x2545F4914F6CDD1DULL;
  std::uint64_t palavra_ = 0;
  unsigned ocupados_ = 0;
};

}  // namespace nfe
