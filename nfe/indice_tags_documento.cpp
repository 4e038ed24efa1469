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

bool SemCaixa(IndiceTagsDocumento::Forma forma) {
  return forma == IndiceTagsDocumento::Forma::FechaMaiorSemCaixa ||
         forma == IndiceTagsDocumento::Forma::AbreMaiorSemCaixa;
}

unsigned char Maiuscula(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

bool MesmoNome(std::string_view a, std::string_view b, bool semCaixa) {
  if (!semCaixa) return a == b;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Maiuscula(static_cast<unsigned char>(a[i])) !=
        Maiuscula(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::size_t IndiceTagsDocumento::Espalhar(std::string_view nome, Forma forma) {
  const bool semCaixa = SemCaixa(forma);
  std::uint64_t h = 1469598103934665603ull ^ static_cast<std::uint64_t>(forma);
  for (const char c : nome) {
    const unsigned char b = static_cast<unsigned char>(c);
    h ^= semCaixa ? Maiuscula(b) : b;
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

int IndiceTagsDocumento::Procurar(std::string_view nome, Forma forma) const {
  if (tabela_.empty()) return -1;
  const std::size_t mascara = tabela_.size() - 1;
  for (std::size_t i = Espalhar(nome, forma) & mascara;; i = (i + 1) & mascara) {
    const int id = tabela_[i];
    if (id < 0) return -1;
    const Chave& c = chaves_[static_cast<std::size_t>(id)];
    if (c.forma == forma && MesmoNome(c.nome, nome, SemCaixa(forma))) return id;
  }
}

void IndiceTagsDocumento::Crescer() {
  tabela_.assign(tabela_.empty() ? 256 : tabela_.size() * 2, -1);
  const std::size_t mascara = tabela_.size() - 1;
  for (std::size_t id = 0; id < chaves_.size(); ++id) {
    std::size_t i = Espalhar(chaves_[id].nome, chaves_[id].forma) & mascara;
    while (tabela_[i] >= 0) i = (i + 1) & mascara;
    tabela_[i] = static_cast<int>(id);
  }
}

int IndiceTagsDocumento::Inserir(std::string_view nome, Forma forma) {
  if ((chaves_.size() + 1) * 2 > tabela_.size()) Crescer();
  const std::size_t mascara = tabela_.size() - 1;
  std::size_t i = Espalhar(nome, forma) & mascara;
  for (; tabela_[i] >= 0; i = (i + 1) & mascara) {
    const Chave& c = chaves_[static_cast<std::size_t>(tabela_[i])];
    if (c.forma == forma && MesmoNome(c.nome, nome, SemCaixa(forma))) return tabela_[i];
  }
  tabela_[i] = static_cast<int>(chaves_.size());
  chaves_.push_back({nome, forma});
  return tabela_[i];
}

bool IndiceTagsDocumento::Construir(std::string_view texto) {
  chaves_.clear();
  marcas_.clear();
  std::fill(tabela_.begin(), tabela_.end(), -1);
  primeiraDaChave_.assign(1, 0);
  posicoes_.clear();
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
    for (; q < limite; ++q) {
      const char c = *q;
      if (c == '>' || c == ':' || (!fecha && c == ' ')) break;
    }
    if (q == limite || q == nome) continue;
    Forma forma;
    if (fecha) {
      forma = *q == '>' ? Forma::FechaMaior : Forma::FechaDoisPontos;
    } else {
      forma = *q == '>' ? Forma::AbreMaior : *q == ' ' ? Forma::AbreEspaco : Forma::AbreDoisPontos;
    }
    const std::string_view nomeTag(nome, static_cast<std::size_t>(q - nome));
    const auto posicao = static_cast<std::uint32_t>(p - inicio);
    marcas_.emplace_back(Inserir(nomeTag, forma), posicao);
    if (forma == Forma::AbreMaior || forma == Forma::FechaMaior) {
      const Forma semCaixa =
          forma == Forma::AbreMaior ? Forma::AbreMaiorSemCaixa : Forma::FechaMaiorSemCaixa;
      marcas_.emplace_back(Inserir(nomeTag, semCaixa), posicao);
    }
  }
  // Counting sort by key: each key's positions end up together, still ascending.
  primeiraDaChave_.assign(chaves_.size() + 1, 0);
  for (const auto& [id, posicao] : marcas_) ++primeiraDaChave_[static_cast<std::size_t>(id) + 1];
  for (std::size_t i = 1; i < primeiraDaChave_.size(); ++i) {
    primeiraDaChave_[i] += primeiraDaChave_[i - 1];
  }
  posicoes_.resize(marcas_.size());
  std::vector<std::uint32_t>& proxima = primeiraDaChave_;  // shifted back below
  for (const auto& [id, posicao] : marcas_)
    posicoes_[proxima[static_cast<std::size_t>(id)]++] = posicao;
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
  const int id = Procurar(nome, forma);
  if (id < 0) return npos;
  const auto comeco = posicoes_.begin() + primeiraDaChave_[static_cast<std::size_t>(id)];
  const auto final = posicoes_.begin() + primeiraDaChave_[static_cast<std::size_t>(id) + 1];
  const auto it = std::lower_bound(
      comeco, final, de, [](std::uint32_t posicao, std::size_t valor) { return posicao < valor; });
  if (it == final) return npos;
  const bool fecha = forma == Forma::FechaMaior || forma == Forma::FechaDoisPontos ||
                     forma == Forma::FechaMaiorSemCaixa;
  const std::size_t tamanho = nome.size() + (fecha ? 3 : 2);
  // Later occurrences only end later: the first one is the only candidate.
  return *it + tamanho <= ate ? *it : npos;
}

}  // namespace nfe
