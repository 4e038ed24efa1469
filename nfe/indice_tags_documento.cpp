/*
 * Indexes the start and end tags of one text in a single pass and then answers where a given tag
 * first occurs inside a range. Construir hashes each name while scanning it, Inserir turns name
 * and form into a key number, and a counting sort groups the offsets by key. Primeira finds the
 * key through Procurar and binary-searches that key's offsets. Keys are views into the indexed
 * text, so that text must outlive every question, and Construir must run before the first one.
 */
#include "nfe/indice_tags_documento.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace nfe {

bool IndiceTagsDocumento::Indexavel(std::string_view nome) {
  if (nome.empty() || nome.size() > kNomeMaximo) return false;
  // Asked once per field read: a plain loop, not one memchr per excluded character.
  for (const char c : nome) {
    if (c == '<' || c == '>' || c == ':' || c == ' ' || c == '/') return false;
  }
  return true;
}

namespace {

using Forma = IndiceTagsDocumento::Forma;

// Names of "<N>" and "</N>" are kept once, by case-folded name: the case-sensitive
// forms are answered from them and checked byte for byte.
bool SemCaixa(Forma forma) {
  return forma == Forma::FechaMaiorSemCaixa || forma == Forma::AbreMaiorSemCaixa;
}

bool Fecha(Forma forma) {
  return forma == Forma::FechaMaior || forma == Forma::FechaDoisPontos ||
         forma == Forma::FechaMaiorSemCaixa;
}

unsigned char Maiuscula(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

bool MesmoNome(std::string_view a, std::string_view b, bool semCaixa) {
  if (a.size() != b.size()) return false;
  if (!semCaixa) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Maiuscula(static_cast<unsigned char>(a[i])) !=
        Maiuscula(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

constexpr std::uint32_t kSemente = 2166136261u;
constexpr std::uint32_t kPrimo = 16777619u;

std::uint32_t Misturar(std::uint32_t h, Forma forma) {
  // The form is mixed in after the name because Construir learns it only from the character that
  // ends the name.
  h ^= static_cast<std::uint32_t>(forma) * 0x9E3779B1u;
  return h ^ (h >> 15);
}

}  // namespace

std::uint32_t IndiceTagsDocumento::Espalhar(std::string_view nome, Forma forma) {
  std::uint32_t h = kSemente;
  // Case is folded for every form, even those compared exactly: names differing only in case then
  // share a hash, and MesmoNome separates them.
  for (const char c : nome) h = (h ^ Maiuscula(static_cast<unsigned char>(c))) * kPrimo;
  return Misturar(h, forma);
}

int IndiceTagsDocumento::Procurar(std::string_view nome, Forma forma) const {
  // Without this, the mask of an empty table would wrap round and the probe would read outside it.
  if (tabela_.empty()) return -1;
  const std::uint32_t espalho = Espalhar(nome, forma);
  const std::size_t mascara = tabela_.size() - 1;
  for (std::size_t i = espalho & mascara;; i = (i + 1) & mascara) {
    const int id = tabela_[i];
    if (id < 0) return -1;
    const Chave& c = chaves_[static_cast<std::size_t>(id)];
    if (c.espalho == espalho && c.forma == forma && MesmoNome(c.nome, nome, SemCaixa(forma))) {
      return id;
    }
  }
}

void IndiceTagsDocumento::Crescer() {
  // Sizes are 256 and its doublings, so masking with size - 1 can stand in for a remainder.
  tabela_.assign(tabela_.empty() ? 256 : tabela_.size() * 2, -1);
  const std::size_t mascara = tabela_.size() - 1;
  // Keys are already distinct and carry their hash, so they are placed again without comparing
  // names.
  for (std::size_t id = 0; id < chaves_.size(); ++id) {
    std::size_t i = chaves_[id].espalho & mascara;
    while (tabela_[i] >= 0) i = (i + 1) & mascara;
    tabela_[i] = static_cast<int>(id);
  }
}

int IndiceTagsDocumento::Inserir(std::string_view nome, Forma forma, std::uint32_t espalho) {
  // At most half the slots are used, which guarantees the free slot that ends every probe. With
  // 256 slots the 128th key still fits (256 > 256 is false); the 129th makes the table grow to
  // 512.
  if ((chaves_.size() + 1) * 2 > tabela_.size()) Crescer();
  const std::size_t mascara = tabela_.size() - 1;
  std::size_t i = espalho & mascara;
  for (; tabela_[i] >= 0; i = (i + 1) & mascara) {
    const Chave& c = chaves_[static_cast<std::size_t>(tabela_[i])];
    if (c.espalho == espalho && c.forma == forma && MesmoNome(c.nome, nome, SemCaixa(forma))) {
      return tabela_[i];
    }
  }
  tabela_[i] = static_cast<int>(chaves_.size());
  chaves_.push_back({nome, forma, espalho});
  return tabela_[i];
}

bool IndiceTagsDocumento::Construir(std::string_view texto) {
  texto_ = texto;
  chaves_.clear();
  marcas_.clear();
  // The table keeps its size for the next document, but its old key numbers must go, since chaves_
  // is now empty.
  std::fill(tabela_.begin(), tabela_.end(), -1);
  primeiraDaChave_.assign(1, 0);
  posicoes_.clear();
  // Offsets are stored in 32 bits. On this return the table holds no key, so every later search
  // gives npos.
  if (texto.size() >= std::numeric_limits<std::uint32_t>::max()) return false;
  const char* const inicio = texto.data();
  const char* const fim = inicio + texto.size();
  for (const char* p = inicio; p < fim; ++p) {
    p = static_cast<const char*>(std::memchr(p, '<', static_cast<std::size_t>(fim - p)));
    if (p == nullptr) break;
    const bool fecha = p + 1 < fim && p[1] == '/';
    const char* const nome = p + (fecha ? 2 : 1);
    // A name of the searched forms ends at the first of these; beyond the longest
    // indexable name nothing can match, which also keeps "<<<<..." linear.
    const char* const limite = std::min(fim, nome + kNomeMaximo + 1);
    const char* q = nome;
    std::uint32_t h = kSemente;
    for (; q < limite; ++q) {
      const char c = *q;
      if (c == '>' || c == ':' || (!fecha && c == ' ')) break;
      h = (h ^ Maiuscula(static_cast<unsigned char>(c))) * kPrimo;
    }
    // No terminator in reach, or no name at all. The scan resumes just after this '<', not after
    // the name, so in "<a <b" or "<<b>" the second '<' is still examined.
    if (q == limite || q == nome) continue;
    Forma forma;
    if (fecha) {
      forma = *q == '>' ? Forma::FechaMaiorSemCaixa : Forma::FechaDoisPontos;
    } else {
      forma = *q == '>'   ? Forma::AbreMaiorSemCaixa
              : *q == ' ' ? Forma::AbreEspaco
                          : Forma::AbreDoisPontos;
    }
    const std::string_view nomeTag(nome, static_cast<std::size_t>(q - nome));
    // The hash must equal Espalhar(nomeTag, forma), or Procurar would miss the key; building it
    // during the scan saves a second pass over the name.
    marcas_.emplace_back(Inserir(nomeTag, forma, Misturar(h, forma)),
                         static_cast<std::uint32_t>(p - inicio));
  }
  // Counting sort by key: each key's positions end up together, still ascending.
  primeiraDaChave_.assign(chaves_.size() + 1, 0);
  // Counts go one place up so that the running sum yields starts. Two marks of key 0 and three of
  // key 1 give 0, 2, 3, then 0, 2, 5; filling leaves 2, 5, 5, and the shift restores 0, 2, 5.
  for (const auto& [id, posicao] : marcas_) ++primeiraDaChave_[static_cast<std::size_t>(id) + 1];
  for (std::size_t i = 1; i < primeiraDaChave_.size(); ++i) {
    primeiraDaChave_[i] += primeiraDaChave_[i - 1];
  }
  posicoes_.resize(marcas_.size());
  std::vector<std::uint32_t>& proxima = primeiraDaChave_;  // shifted back below
  for (const auto& [id, posicao] : marcas_) {
    posicoes_[proxima[static_cast<std::size_t>(id)]++] = posicao;
  }
  // Each key's start moved to its end, which is the next key's start: shift back.
  for (std::size_t i = primeiraDaChave_.size() - 1; i > 0; --i) {
    primeiraDaChave_[i] = primeiraDaChave_[i - 1];
  }
  primeiraDaChave_[0] = 0;
  return true;
}

std::size_t IndiceTagsDocumento::Primeira(std::string_view nome, Forma forma, std::size_t de,
                                          std::size_t ate) const {
  if (de >= ate) return npos;
  // "<N>" and "</N>" are kept by folded name; the exact forms check the bytes.
  const bool exata = forma == Forma::FechaMaior || forma == Forma::AbreMaior;
  const Forma guardada = forma == Forma::FechaMaior  ? Forma::FechaMaiorSemCaixa
                         : forma == Forma::AbreMaior ? Forma::AbreMaiorSemCaixa
                                                     : forma;
  const int id = Procurar(nome, guardada);
  if (id < 0) return npos;
  const auto comeco = posicoes_.begin() + primeiraDaChave_[static_cast<std::size_t>(id)];
  const auto final = posicoes_.begin() + primeiraDaChave_[static_cast<std::size_t>(id) + 1];
  const std::size_t antesDoNome = Fecha(forma) ? 2 : 1;
  // The whole tag must fit before ate: "</xNome>" takes 5 + 2 + 1 = 8 bytes, so one at offset 10
  // needs ate to be at least 18.
  const std::size_t tamanho = nome.size() + antesDoNome + 1;
  for (auto it = std::lower_bound(
           comeco, final, de,
           [](std::uint32_t posicao, std::size_t valor) { return posicao < valor; });
       it != final; ++it) {
    // Later occurrences only end later: past the end, nothing else can fit.
    if (*it + tamanho > ate) return npos;
    // "<Id>" and "<ID>" share a key, so an exact search for "<ID>" steps over the first. The other
    // forms need no check: their keys already match as the form requires.
    if (!exata || texto_.compare(*it + antesDoNome, nome.size(), nome) == 0) return *it;
  }
  return npos;
}

}  // namespace nfe
