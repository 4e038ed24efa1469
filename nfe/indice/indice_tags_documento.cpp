#include "nfe/indice/indice_tags_documento.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "nfe/xml/busca_texto.h"
#include "nfe/xml/nivel_vetorial.h"

namespace nfe {

namespace {

using Forma = IndiceTagsDocumento::Forma;

constexpr unsigned char Maiuscula(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Where the tag name starting at nome ends: at the first '>', ':' or '<', or blank
// when the tag opens, or byte below 0x20; limite (the longest name that can be looked
// up, plus one, or the end of the text) when none comes before it. A name cut by a '<'
// or a control byte is no name the reader can ask for (see Indexavel), and a '<' starts
// the next tag.
const char* FimDoNome(const char* nome, const char* limite, const char* fim, bool fecha,
                      bool sse2) {
  const char* q = nome;
#if defined(__SSE2__)
  if (sse2 && fim - nome >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(nome));
    __m128i m =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('>')), _mm_cmpeq_epi8(v, _mm_set1_epi8(':')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
    m = _mm_or_si128(m, _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v));
    if (!fecha) m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(' ')));
    const unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(m));
    if (bits != 0) return nome + __builtin_ctz(bits);
    q = nome + 16;  // within limite: names up to kNomeMaximo are looked at
  }
#else
  (void)fim;
  (void)sse2;
#endif
  while (q < limite && *q != '>' && *q != ':' && *q != '<' &&
         static_cast<unsigned char>(*q) >= 0x20 && (fecha || *q != ' ')) {
    ++q;
  }
  return q;
}

// Tag names are short: a loop beats a call to memcmp.
inline bool Iguais(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Whether the n bytes at a, which lies after b, are those at b: two words at a time
// for a name of up to sixteen bytes where sixteen can be read from a.
inline bool MesmoNome(const char* a, const char* b, std::size_t n, const char* fim) {
  if (n > HashNomeTag::kCurto || fim - a < static_cast<std::ptrdiff_t>(HashNomeTag::kCurto)) {
    return Iguais(a, b, n);
  }
  const HashNomeTag::Mascaras m = HashNomeTag::MascarasDe(n);
  return ((HashNomeTag::Palavra(a) ^ HashNomeTag::Palavra(b)) & m.primeira) == 0 &&
         ((HashNomeTag::Palavra(a + 8) ^ HashNomeTag::Palavra(b + 8)) & m.segunda) == 0;
}

// Names are nearly always written in one case, so most bytes are simply equal.
inline bool IguaisSemCaixa(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    if (Maiuscula(static_cast<unsigned char>(a[i])) !=
        Maiuscula(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

void IndiceTagsDocumento::Crescer() {
  std::vector<Casa> velha(tabela_.empty() ? 256 : tabela_.size() * 2);
  velha.swap(tabela_);
  const std::size_t mascara = tabela_.size() - 1;
  for (const Casa& casa : velha) {
    if (casa.id < 0) continue;
    std::size_t i = casa.espalho & mascara;
    while (tabela_[i].id >= 0) i = (i + 1) & mascara;
    tabela_[i] = casa;
  }
}

int IndiceTagsDocumento::Inserir(std::string_view nome, std::uint32_t espalho) {
  if ((chaves_.size() + 1) * 2 > tabela_.size()) Crescer();
  const std::size_t mascara = tabela_.size() - 1;
  std::size_t i = espalho & mascara;
  for (; tabela_[i].id >= 0; i = (i + 1) & mascara) {
    if (tabela_[i].espalho != espalho) continue;
    const std::string_view c = chaves_[static_cast<std::size_t>(tabela_[i].id)];
    if (c.size() == nome.size() && IguaisSemCaixa(c.data(), nome.data(), nome.size())) {
      return tabela_[i].id;
    }
  }
  presentes_[(espalho >> 6) % presentes_.size()] |= std::uint64_t{1} << (espalho & 63);
  tabela_[i] = Casa{static_cast<int>(chaves_.size()), espalho};
  chaves_.push_back(nome);
  return tabela_[i].id;
}

bool IndiceTagsDocumento::Construir(std::string_view texto) {
  texto_ = texto;
  chaves_.clear();
  presentes_.fill(0);
  lidas_.clear();
  tamanhos_.clear();
  std::fill(tabela_.begin(), tabela_.end(), Casa{});
  primeiraDaChave_.assign(1, 0);
  marcas_.clear();
  dica_.clear();
  naRegiao_.clear();
  regiaoDe_ = regiaoAte_ = 0;
  if (texto.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
  const char* const inicio = texto.data();
  const char* const fim = inicio + texto.size();
  PosicoesDoByte(texto, '<', menores_);
  const bool sse2 = NivelVetorialAtivo() >= NivelVetorial::kSse2;
  const std::size_t quantos = menores_.size();
  for (std::size_t j = 0; j < quantos; ++j) {
    const char* const p = inicio + menores_[j];
    const bool fecha = p + 1 < fim && p[1] == '/';
    const char* const nome = p + (fecha ? 2 : 1);
    // A name of the searched forms ends at the first of these; beyond the longest
    // indexable name nothing can match, which also keeps "<<<<..." linear.
    const char* const limite = std::min(fim, nome + kNomeMaximo + 1);
    const char* const q = FimDoNome(nome, limite, fim, fecha, sse2);
    if (q == limite || q == nome || *q == '<' || static_cast<unsigned char>(*q) < 0x20) continue;
    const std::uint8_t terminou = *q == '>' ? kMaior : *q == ':' ? kDoisPontos : kEspaco;
    const std::size_t n = static_cast<std::size_t>(q - nome);
    Marca marca{static_cast<std::uint32_t>(p - inicio), static_cast<std::uint8_t>(fecha), terminou,
                0};
    if (!fecha && terminou == kMaior && j + 1 < quantos) {
      // Most tags are simple fields, whose end tag need not be looked up again.
      const char* const r = inicio + menores_[j + 1];
      if (static_cast<std::size_t>(fim - r) >= n + 3 && r[1] == '/' && r[n + 2] == '>' &&
          MesmoNome(r + 2, nome, n, fim) && r - p <= 0xFFFF) {
        marca.par = static_cast<std::uint16_t>(r - p);
        ++j;
      }
    }
    // A name is hashed and compared with the listed names from the same two words.
    std::uint32_t espalho;
    int id;
    if (n <= HashNomeTag::kCurto &&
        fim - nome >= static_cast<std::ptrdiff_t>(HashNomeTag::kCurto)) {
      std::uint64_t primeira, segunda;
      HashNomeTag::PalavrasCurtas(nome, n, primeira, segunda);
      espalho = HashNomeTag::Final(HashNomeTag::Comeco(primeira, segunda, n));
      // FimDoNome leaves no byte below 0x20 in a name, which folding would merge with a digit.
      id = nomes_conhecidos::NumeroDePalavras(primeira, segunda, n, espalho, true);
    } else {
      espalho = HashNomeTag::De(std::string_view(nome, n));
      id = nomes_conhecidos::NumeroDe(nome, n, espalho);
    }
    if (id < 0) id = kListados + Inserir(std::string_view(nome, n), espalho);
    lidas_.push_back({id, marca});
    tamanhos_.push_back(static_cast<std::uint8_t>(n));
  }
  // The items: from the first "<det " to the last "</det>".
  constexpr int kDet = nomes_conhecidos::Numero("det");
  std::size_t foraDe = 0, foraAte = 0;
  for (std::size_t i = 0; i < lidas_.size(); ++i) {
    const Marca& m = lidas_[i].second;
    if (lidas_[i].first == kDet && m.fecha == 0 && m.fim == kEspaco) {
      foraDe = i;
      break;
    }
  }
  for (std::size_t i = lidas_.size(); i > foraDe; --i) {
    const Marca& m = lidas_[i - 1].second;
    if (lidas_[i - 1].first == kDet && m.fecha == 1 && m.fim == kMaior) {
      foraAte = i;
      break;
    }
  }
  Ordenar(foraDe, foraAte);
  return true;
}

void IndiceTagsDocumento::Ordenar(std::size_t foraDe, std::size_t foraAte) const {
  const std::size_t chaves = kListados + chaves_.size();
  naRegiao_.assign(chaves, 0);
  regiaoDe_ = regiaoAte_ = 0;
  if (foraDe < foraAte) {
    regiaoDe_ = lidas_[foraDe].second.posicao;
    regiaoAte_ = std::size_t{lidas_[foraAte - 1].second.posicao} + tamanhos_[foraAte - 1] + 3;
    for (std::size_t i = foraDe; i < foraAte; ++i) {
      naRegiao_[static_cast<std::size_t>(lidas_[i].first)] = 1;
    }
  } else {
    foraDe = foraAte = lidas_.size();
  }
  // Counting sort by key: each key's marks end up together, still ascending.
  primeiraDaChave_.assign(chaves + 1, 0);
  const auto contar = [this](std::size_t de, std::size_t ate) {
    for (std::size_t i = de; i < ate; ++i) {
      ++primeiraDaChave_[static_cast<std::size_t>(lidas_[i].first) + 1];
    }
  };
  contar(0, foraDe);
  contar(foraAte, lidas_.size());
  for (std::size_t i = 1; i < primeiraDaChave_.size(); ++i) {
    primeiraDaChave_[i] += primeiraDaChave_[i - 1];
  }
  dica_.assign(primeiraDaChave_.begin(), primeiraDaChave_.end() - 1);  // a free cursor
  marcas_.resize(primeiraDaChave_.back());
  const auto espalhar = [this](std::size_t de, std::size_t ate) {
    for (std::size_t i = de; i < ate; ++i) {
      marcas_[dica_[static_cast<std::size_t>(lidas_[i].first)]++] = lidas_[i].second;
    }
  };
  espalhar(0, foraDe);
  espalhar(foraAte, lidas_.size());
  dica_.assign(primeiraDaChave_.begin(), primeiraDaChave_.end() - 1);
}

std::size_t IndiceTagsDocumento::PrimeiraEmOrdem(std::size_t posicao) const {
  return static_cast<std::size_t>(
      std::partition_point(lidas_.begin(), lidas_.end(),
                           [posicao](const auto& e) { return e.second.posicao < posicao; }) -
      lidas_.begin());
}

IndiceTagsDocumento::Nome IndiceTagsDocumento::Procurar(std::string_view nome) const {
  return Procurar(nome, HashNomeTag::De(nome));
}

IndiceTagsDocumento::Nome IndiceTagsDocumento::ProcurarNaoListado(std::string_view nome,
                                                                  std::uint32_t espalho) const {
  Nome r;
  r.nome_ = nome;
  if (tabela_.empty() || (presentes_[(espalho >> 6) % presentes_.size()] &
                          (std::uint64_t{1} << (espalho & 63))) == 0) {
    return r;
  }
  const std::size_t mascara = tabela_.size() - 1;
  for (std::size_t i = espalho & mascara;; i = (i + 1) & mascara) {
    const Casa& casa = tabela_[i];
    if (casa.id < 0) return r;
    if (casa.espalho != espalho) continue;
    const std::string_view c = chaves_[static_cast<std::size_t>(casa.id)];
    if (c.size() == nome.size() && IguaisSemCaixa(c.data(), nome.data(), nome.size())) {
      r.id_ = kListados + casa.id;
      return r;
    }
  }
}

std::uint32_t IndiceTagsDocumento::PrimeiraDesde(int id, std::size_t de) const {
  const std::size_t k = static_cast<std::size_t>(id);
  const std::uint32_t comeco = primeiraDaChave_[k];
  const std::uint32_t final = primeiraDaChave_[k + 1];
  const std::uint32_t d = dica_[k];
  const auto antes = [de](const Marca& m) { return m.posicao < de; };
  if (d == final || marcas_[d].posicao >= de) {
    if (d == comeco || marcas_[d - 1].posicao < de) return d;
    return static_cast<std::uint32_t>(
        std::partition_point(marcas_.begin() + comeco, marcas_.begin() + d, antes) -
        marcas_.begin());
  }
  // Forward from the last answer, in growing steps: all before `baixo` lie before de,
  // and `alto` is the end or a mark at or after de.
  std::uint32_t baixo = d + 1, alto = d + 1, passo = 1;
  while (alto < final && marcas_[alto].posicao < de) {
    baixo = alto + 1;
    alto = std::min(final, alto + passo);
    passo *= 2;
  }
  return static_cast<std::uint32_t>(
      std::partition_point(marcas_.begin() + baixo, marcas_.begin() + alto, antes) -
      marcas_.begin());
}

std::size_t IndiceTagsDocumento::Primeira(const Nome& nome, Forma forma, std::size_t de,
                                          std::size_t ate) const {
  if (!nome.Existe() || de >= ate) return npos;
  CompletarSeNaRegiao(static_cast<std::size_t>(nome.id_), de, ate);
  const bool fecha = forma == Forma::FechaMaior || forma == Forma::FechaDoisPontos ||
                     forma == Forma::FechaMaiorSemCaixa;
  const std::uint8_t terminou = forma == Forma::FechaDoisPontos || forma == Forma::AbreDoisPontos
                                    ? kDoisPontos
                                : forma == Forma::AbreEspaco ? kEspaco
                                                             : kMaior;
  const bool exata = forma != Forma::FechaMaiorSemCaixa && forma != Forma::AbreMaiorSemCaixa;
  const std::string_view n = nome.nome_;
  const std::size_t antesDoNome = fecha ? 2 : 1;
  const std::size_t tamanho = n.size() + antesDoNome + 1;
  const auto serve = [&](std::size_t posicao) {
    return !exata || Iguais(texto_.data() + posicao + antesDoNome, n.data(), n.size());
  };
  const std::size_t k = static_cast<std::size_t>(nome.id_);
  const std::uint32_t final = primeiraDaChave_[k + 1];
  std::uint32_t i = PrimeiraDesde(nome.id_, de);
  dica_[k] = i;
  // The end tag of a field that starts before de may lie after it.
  if (fecha && terminou == kMaior && i > primeiraDaChave_[k] && marcas_[i - 1].par != 0) {
    const std::size_t p = marcas_[i - 1].posicao + marcas_[i - 1].par;
    if (p >= de && p + tamanho <= ate && serve(p)) return p;
  }
  for (; i < final; ++i) {
    const Marca& m = marcas_[i];
    // Later marks only end later: past the end, nothing else can fit.
    if (m.posicao + tamanho > ate) return npos;
    if (m.fim != terminou) continue;
    std::size_t p = m.posicao;
    if (m.fecha != static_cast<std::uint8_t>(fecha)) {
      if (!fecha || m.par == 0) continue;
      p += m.par;
      if (p + tamanho > ate) return npos;
    }
    if (serve(p)) return p;
  }
  return npos;
}

void IndiceTagsDocumento::PrimeirasDoCampoLongo(const Nome& nome, std::size_t de, std::size_t ate,
                                                std::size_t& abre, std::size_t& fecha) const {
  const std::size_t k = static_cast<std::size_t>(nome.id_);
  const std::uint32_t final = primeiraDaChave_[k + 1];
  std::uint32_t i = PrimeiraDesde(nome.id_, de);
  dica_[k] = i;
  // "<N>" ends a byte before "</N>" at the same place: past the end for the first,
  // nothing later fits either.
  const std::size_t tamanhoAbre = nome.nome_.size() + 2;
  const auto fechaCabe = [&](std::size_t p) { return p + tamanhoAbre + 1 <= ate; };
  if (i > primeiraDaChave_[k] && marcas_[i - 1].par != 0) {
    const std::size_t p = marcas_[i - 1].posicao + marcas_[i - 1].par;
    if (p >= de && fechaCabe(p)) fecha = p;
  }
  for (; i < final; ++i) {
    const Marca& m = marcas_[i];
    if (m.posicao + tamanhoAbre > ate) return;
    if (m.fim != kMaior) continue;
    if (m.fecha == 0) {
      if (abre == npos) abre = m.posicao;
      if (m.par != 0 && fecha == npos && fechaCabe(m.posicao + m.par)) fecha = m.posicao + m.par;
    } else if (fecha == npos && fechaCabe(m.posicao)) {
      fecha = m.posicao;
    }
    if (abre != npos && fecha != npos) return;
  }
}

}  // namespace nfe
