#include "nfe/xml/busca_texto.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "nfe/xml/nivel_vetorial.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUELTRA_BUSCA_AVX2 1
#endif

namespace nfe {

namespace {

constexpr std::uint64_t kUns = 0x0101010101010101ULL;
constexpr std::uint64_t kAltos = 0x8080808080808080ULL;

std::uint64_t Carregar(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Nonzero when some byte of v is zero (and, for a zero byte, its high bit is set).
constexpr std::uint64_t TemZero(std::uint64_t v) { return (v - kUns) & ~v & kAltos; }

bool Par(const char* p, char a, char b, unsigned char dobra) {
  return p[0] == a && static_cast<char>(static_cast<unsigned char>(p[1]) | dobra) == b;
}

#if defined(QUELTRA_BUSCA_AVX2)
// Thirty-two places per step on processors that have AVX2 (checked once, at run
// time): the whole-text searches of an invoice are a tenth of its reading. Returns
// the first match (achou) or the first place it did not look at, less than 33 bytes
// from the end.
__attribute__((target("avx2"))) std::size_t ParesAvx2(const char* d, std::size_t i, std::size_t n,
                                                      char a, char b, unsigned char dobra,
                                                      bool& achou) {
  const __m256i vetorA = _mm256_set1_epi8(a);
  const __m256i vetorB = _mm256_set1_epi8(b);
  const __m256i vetorDobra = _mm256_set1_epi8(static_cast<char>(dobra));
  for (; i + 33 <= n; i += 32) {
    const __m256i primeiros = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i segundos = _mm256_or_si256(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 1)), vetorDobra);
    const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(
        _mm256_cmpeq_epi8(primeiros, vetorA), _mm256_cmpeq_epi8(segundos, vetorB))));
    if (bits != 0) {
      achou = true;
      return i + static_cast<std::size_t>(__builtin_ctz(bits));
    }
  }
  achou = false;
  return i;
}

// The same with a third byte c, distancia places after a: the pair alone still stops
// at every end tag that shares its first letter with the pattern's ("</nfeProc>" at
// every "</nNF>", "</nro>", ...), and each stop costs more than the bytes around it.
__attribute__((target("avx2"))) std::size_t TriosAvx2(const char* d, std::size_t i, std::size_t n,
                                                      char a, char b, char c, std::size_t distancia,
                                                      bool& achou) {
  const __m256i vetorA = _mm256_set1_epi8(a);
  const __m256i vetorB = _mm256_set1_epi8(b);
  const __m256i vetorC = _mm256_set1_epi8(c);
  for (; i + distancia + 32 <= n; i += 32) {
    const __m256i primeiros = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i segundos = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 1));
    const __m256i terceiros =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + distancia));
    const __m256i iguais = _mm256_and_si256(
        _mm256_and_si256(_mm256_cmpeq_epi8(primeiros, vetorA), _mm256_cmpeq_epi8(segundos, vetorB)),
        _mm256_cmpeq_epi8(terceiros, vetorC));
    const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(iguais));
    if (bits != 0) {
      achou = true;
      return i + static_cast<std::size_t>(__builtin_ctz(bits));
    }
  }
  achou = false;
  return i;
}

__attribute__((target("avx2"))) inline __m256i Carregar32(const char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx2"))) inline __m256i Iguais(__m256i v, char c) {
  return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}

// The first place from i on where one of the invoice marks may start: a '<' followed by
// "/N" and an 'e' two bytes on, "/n" and a 'c' six on, "/p" and an 'e' six on, "?" or
// "!". Returns n when there is none before the last 40 bytes (where it stops).
__attribute__((target("avx2"))) std::size_t MarcasAvx2(const char* d, std::size_t i,
                                                       std::size_t n) {
  const __m256i minuscula = _mm256_set1_epi8(0x20);
  for (; i + 40 <= n; i += 32) {
    // "</N", "</n" or "</p" (or "<?") come a few times in an item, so a block seldom has
    // one: the bytes further on are loaded only then.
    const __m256i b0 = Carregar32(d + i), b1 = Carregar32(d + i + 1), b2 = Carregar32(d + i + 2);
    const __m256i abre = Iguais(b0, '<');
    const __m256i letraN = Iguais(_mm256_or_si256(b2, minuscula), 'n');
    const __m256i letraP = Iguais(b2, 'p');
    // Marks of two bytes, whole already.
    const __m256i curtas = _mm256_and_si256(abre, _mm256_or_si256(Iguais(b1, '?'), Iguais(b1, '!')));
    const __m256i talvez = _mm256_or_si256(
        _mm256_and_si256(abre, _mm256_and_si256(Iguais(b1, '/'), _mm256_or_si256(letraN, letraP))),
        curtas);
    if (_mm256_testz_si256(talvez, talvez)) continue;
    const __m256i b4 = Carregar32(d + i + 4), b8 = Carregar32(d + i + 8);
    const __m256i fecha =
        _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(Iguais(b2, 'N'), Iguais(b4, 'e')),
                                        _mm256_and_si256(Iguais(b2, 'n'), Iguais(b8, 'c'))),
                        _mm256_and_si256(letraP, Iguais(b8, 'e')));
    const __m256i marca = _mm256_or_si256(
        _mm256_and_si256(abre, _mm256_and_si256(Iguais(b1, '/'), fecha)), curtas);
    const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(marca));
    if (bits != 0) return i + static_cast<std::size_t>(__builtin_ctz(bits));
  }
  return n;
}

__attribute__((target("avx2"))) std::size_t PosicoesAvx2(const char* d, std::size_t n, char c,
                                                         std::vector<std::uint32_t>& posicoes) {
  const __m256i vetor = _mm256_set1_epi8(c);
  std::size_t i = 0;
  // Room for a whole block's matches is made before each block, so that each match is
  // one store, not a push_back that checks and updates the vector.
  std::size_t escritas = posicoes.size();
  for (; i + 64 <= n; i += 64) {
    const auto baixo = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i)), vetor)));
    const auto alto = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 32)), vetor)));
    std::uint64_t bits = baixo | (std::uint64_t{alto} << 32);
    if (bits == 0) continue;
    if (posicoes.size() < escritas + 64)
      posicoes.resize(std::max(2 * posicoes.size(), escritas + 64));
    std::uint32_t* saida = posicoes.data() + escritas;
    for (; bits != 0; bits &= bits - 1) {
      *saida++ = static_cast<std::uint32_t>(i + static_cast<std::size_t>(__builtin_ctzll(bits)));
    }
    escritas = static_cast<std::size_t>(saida - posicoes.data());
  }
  posicoes.resize(escritas);
  return i;
}

__attribute__((target("avx2"))) std::size_t NaoAsciiAvx2(const char* d, std::size_t i,
                                                         std::size_t n) {
  for (; i + 64 <= n; i += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i + 32));
    if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) != 0) break;
  }
  return i;
}

#endif

[[maybe_unused]] bool TemAvx2() { return NivelVetorialAtivo() == NivelVetorial::kAvx2; }
[[maybe_unused]] bool TemSse2() { return NivelVetorialAtivo() >= NivelVetorial::kSse2; }

}  // namespace

std::size_t BuscarPar(std::string_view texto, std::size_t de, char a, char b, bool dobrar) {
  const std::size_t n = texto.size();
  if (n < 2 || de > n - 2) return std::string_view::npos;
  const char* const d = texto.data();
  const unsigned char dobra = dobrar ? 0x20 : 0;
  const std::uint64_t padraoA = kUns * static_cast<unsigned char>(a);
  const std::uint64_t padraoB = kUns * static_cast<unsigned char>(b);
  const std::uint64_t dobraB = kUns * dobra;
  std::size_t i = de;
#if defined(QUELTRA_BUSCA_AVX2)
  if (n - i >= 64 && TemAvx2()) {
    bool achou = false;
    i = ParesAvx2(d, i, n, a, b, dobra, achou);
    if (achou) return i;
  }
#endif
#if defined(__SSE2__)
  // Sixteen places per step where the processor has the instructions for it (every
  // x86-64 has): one bit per place where both bytes match.
  const __m128i vetorA = _mm_set1_epi8(a);
  const __m128i vetorB = _mm_set1_epi8(b);
  const __m128i vetorDobra = _mm_set1_epi8(static_cast<char>(dobra));
  const std::size_t fimSse2 = TemSse2() ? n : 0;
  for (; i + 17 <= fimSse2; i += 16) {
    const __m128i primeiros = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i segundos =
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 1)), vetorDobra);
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(primeiros, vetorA), _mm_cmpeq_epi8(segundos, vetorB))));
    if (bits != 0) return i + static_cast<std::size_t>(__builtin_ctz(bits));
  }
#endif
  // Bytes i..i+7 against a and bytes i+1..i+8 against b: both loads stay inside.
  for (; i + 9 <= n; i += 8) {
    const std::uint64_t x = Carregar(d + i) ^ padraoA;
    const std::uint64_t y = (Carregar(d + i + 1) | dobraB) ^ padraoB;
    if (TemZero(x | y) != 0) {
      for (std::size_t k = i; k < i + 8; ++k) {
        if (Par(d + k, a, b, dobra)) return k;
      }
    }
  }
  for (; i + 2 <= n; ++i) {
    if (Par(d + i, a, b, dobra)) return i;
  }
  return std::string_view::npos;
}

std::size_t BuscarTexto(std::string_view texto, std::string_view padrao, std::size_t de) {
  const std::size_t m = padrao.size();
  if (m < 2) return texto.find(padrao, de);
  if (de > texto.size() || texto.size() - de < m) return std::string_view::npos;
  // "</" opens every end tag: an end tag's pattern is looked for by "/" and its name.
  const std::size_t k = (m > 2 && padrao[0] == '<' && padrao[1] == '/') ? 1 : 0;
  // A third byte from the pattern's end, before its closing '>', which most tags share.
  std::size_t t = m - 1;
  if (t > k + 2 && padrao[t] == '>') --t;
#if defined(QUELTRA_BUSCA_AVX2)
  const bool avx2 = TemAvx2();
#endif
  for (std::size_t p = de + k;; ++p) {
#if defined(QUELTRA_BUSCA_AVX2)
    if (avx2 && t > k + 1 && texto.size() - p >= 64 + t) {
      bool achou = false;
      p = TriosAvx2(texto.data(), p, texto.size() - k, padrao[k], padrao[k + 1], padrao[t], t - k,
                    achou);
      if (achou) {
        if (p - k + m <= texto.size() && std::memcmp(texto.data() + p - k, padrao.data(), m) == 0) {
          return p - k;
        }
        continue;
      }
    }
#endif
    p = BuscarPar(texto, p, padrao[k], padrao[k + 1]);
    if (p == std::string_view::npos) return p;
    const std::size_t inicio = p - k;
    if (inicio + m > texto.size()) return std::string_view::npos;
    if (std::memcmp(texto.data() + inicio, padrao.data(), m) == 0) return inicio;
  }
}

std::array<std::size_t, MarcasDeNota::kQuantas> BuscarMarcasDeNota(
    std::string_view texto, std::size_t de,
    const std::array<bool, MarcasDeNota::kQuantas>& procurar) {
  constexpr std::size_t npos = std::string_view::npos;
  std::array<std::size_t, MarcasDeNota::kQuantas> achadas;
  achadas.fill(npos);
  std::size_t faltam = 0;
  for (const bool p : procurar) faltam += p ? 1 : 0;
  std::size_t i = de;
#if defined(QUELTRA_BUSCA_AVX2)
  // One pass for all the marks: one per mark would cross the whole text three or four
  // times for each invoice, since most of them are absent or at its very end.
  if (TemAvx2()) {
    for (; faltam > 0 && i < texto.size(); ++i) {
      i = MarcasAvx2(texto.data(), i, texto.size());
      if (i == texto.size()) break;
      for (std::size_t k = 0; k < MarcasDeNota::kQuantas; ++k) {
        if (procurar[k] && achadas[k] == npos &&
            texto.compare(i, MarcasDeNota::kMarcas[k].size(), MarcasDeNota::kMarcas[k]) == 0) {
          achadas[k] = i;
          --faltam;
        }
      }
    }
    // The last bytes, which the wide steps leave, are searched one mark at a time.
    i = std::min(i, texto.size() > 40 ? texto.size() - 40 : std::size_t{0});
    i = std::max(i, de);
  }
#endif
  for (std::size_t k = 0; k < MarcasDeNota::kQuantas; ++k) {
    if (procurar[k] && achadas[k] == npos && i <= texto.size()) {
      achadas[k] = BuscarTexto(texto, MarcasDeNota::kMarcas[k], i);
    }
  }
  return achadas;
}

std::size_t PrimeiroNaoAscii(std::string_view texto, std::size_t de) {
  const char* const d = texto.data();
  const std::size_t n = texto.size();
  std::size_t i = de;
#if defined(QUELTRA_BUSCA_AVX2)
  if (i < n && TemAvx2()) i = NaoAsciiAvx2(d, i, n);
#endif
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t w = Carregar(d + i) & kAltos;
    if (w != 0) return i + static_cast<std::size_t>(__builtin_ctzll(w)) / 8;
  }
  for (; i < n; ++i) {
    if ((static_cast<unsigned char>(d[i]) & 0x80) != 0) return i;
  }
  return n;
}

void PosicoesDoByte(std::string_view texto, char c, std::vector<std::uint32_t>& posicoes) {
  posicoes.clear();
  const char* const d = texto.data();
  const std::size_t n = texto.size();
  std::size_t i = 0;
#if defined(QUELTRA_BUSCA_AVX2)
  if (TemAvx2()) i = PosicoesAvx2(d, n, c, posicoes);
#endif
#if defined(__SSE2__)
  const __m128i vetor = _mm_set1_epi8(c);
  const std::size_t fimSse2 = TemSse2() ? n : 0;
  for (; i + 16 <= fimSse2; i += 16) {
    for (auto bits = static_cast<unsigned>(_mm_movemask_epi8(
             _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)), vetor)));
         bits != 0; bits &= bits - 1) {
      posicoes.push_back(
          static_cast<std::uint32_t>(i + static_cast<std::size_t>(__builtin_ctz(bits))));
    }
  }
#endif
  for (; i < n; ++i) {
    if (d[i] == c) posicoes.push_back(static_cast<std::uint32_t>(i));
  }
}

}  // namespace nfe
