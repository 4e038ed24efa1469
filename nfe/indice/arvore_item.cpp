#include "nfe/indice/arvore_item.h"

#include <algorithm>

#include "nfe/base/texto.h"

namespace nfe {

void ArvoreItem::Crescer(int chave) {
  const std::size_t n = static_cast<std::size_t>(chave) + 1;
  if (n <= marcada_.size()) return;
  marcada_.resize(n, 0);
  primeiro_.resize(n, kNenhum);
  ultimo_.resize(n, kNenhum);
  cursor_.resize(n, kNenhum);
  naPilha_.resize(n, 0);
  noDiretorio_.resize(n, 0);
  doDiretorio_.resize(n, kNenhum);
}

bool ArvoreItem::Montar(const IndiceTagsDocumento& indice, std::string_view texto, std::size_t de,
                        std::size_t limite, std::size_t& ate, std::size_t& proxima) {
  using Marca = IndiceTagsDocumento::Marca;
  indice_ = &indice;
  texto_ = texto;
  elementos_.clear();
  pilha_.clear();
  salto_ = Salto{};
  diretorioDe_ = kNenhum;
  if (++geracao_ == 0) {  // after four billion items the marks would read as this item's
    std::fill(marcada_.begin(), marcada_.end(), 0);
    std::fill(naPilha_.begin(), naPilha_.end(), 0);
    geracao_ = 1;
  }
  ate = proxima = std::string_view::npos;
  if (limite > texto.size() || de >= limite) return false;

  const std::vector<std::pair<int, Marca>>& tags = indice.EmOrdem();
  Crescer(indice.Chaves() - 1);
  // Items are built in document order: the next one's tags lie after the last one's.
  std::size_t i = proximaTag_ < tags.size() && tags[proximaTag_].second.posicao >= de &&
                          (proximaTag_ == 0 || tags[proximaTag_ - 1].second.posicao < de)
                      ? proximaTag_
                      : indice.PrimeiraEmOrdem(de);
  if (i == tags.size() || tags[i].second.posicao != de || tags[i].second.fecha ||
      tags[i].second.fim != IndiceTagsDocumento::kEspaco) {
    return false;
  }
  // The item's start tag carries its number; a '<' inside it would be some other tag.
  const std::size_t fimDaAbertura = texto.find('>', de);
  if (fimDaAbertura == std::string_view::npos || fimDaAbertura >= limite) return false;

  // The loop writes single bytes (each element's name length), which the compiler must
  // assume may land in any vector's bookkeeping: the arrays it reads are taken once here,
  // or every tag would load them again. None of them grows while the item is built.
  const std::pair<int, Marca>* const marcas = tags.data();
  const std::size_t quantas = tags.size();
  const std::uint8_t* const tamanhos = indice.TamanhosDosNomes();
  std::uint32_t* const marcada = marcada_.data();
  int* const primeiro = primeiro_.data();
  int* const cursor = cursor_.data();
  int* const ultimo = ultimo_.data();
  std::uint32_t* const naPilha = naPilha_.data();
  const std::uint32_t geracao = geracao_;

  const auto abrir = [&](int chave, const Marca& t, std::uint8_t tamanho, std::uint32_t conteudo,
                         std::uint32_t fecha) {
    const int id = static_cast<int>(elementos_.size());
    const std::size_t k = static_cast<std::size_t>(chave);
    elementos_.push_back(Elemento{t.posicao, conteudo, fecha, chave, id, kNenhum, tamanho});
    if (marcada[k] != geracao) {
      marcada[k] = geracao;
      primeiro[k] = id;
      cursor[k] = id;
    } else {
      elementos_[static_cast<std::size_t>(ultimo[k])].proximo = id;
    }
    ultimo[k] = id;
    return id;
  };

  for (; i < quantas && marcas[i].second.posicao < limite; ++i) {
    const int chave = marcas[i].first;
    const Marca& t = marcas[i].second;
    const std::uint8_t tamanho = tamanhos[i];
    const bool raiz = elementos_.empty();
    if (!raiz &&
        (pilha_.empty() || t.posicao < fimDaAbertura || t.fim != IndiceTagsDocumento::kMaior)) {
      return false;
    }
    if (!t.fecha) {
      if (naPilha[static_cast<std::size_t>(chave)] == geracao) return false;
      if (t.par != 0) {
        abrir(chave, t, tamanho, t.posicao + tamanho + 2u, t.posicao + t.par);
        continue;
      }
      // "<N/>" is named "N/" to the index too: an empty element no row asks for.
      if (!raiz && texto[t.posicao + tamanho] == '/') {
        abrir(chave, t, tamanho, t.posicao + tamanho + 2u, t.posicao + tamanho + 2u);
        continue;
      }
      const int id =
          abrir(chave, t, tamanho,
                raiz ? static_cast<std::uint32_t>(fimDaAbertura + 1) : t.posicao + tamanho + 2u, 0);
      pilha_.push_back(id);
      naPilha[static_cast<std::size_t>(chave)] = geracao;
      continue;
    }
    Elemento& aberto = elementos_[static_cast<std::size_t>(pilha_.back())];
    if (aberto.chave != chave || aberto.tamanho != tamanho ||
        !Exato(aberto, texto.substr(t.posicao + 2u, tamanho))) {
      return false;
    }
    aberto.fecha = t.posicao;
    aberto.ultimo = static_cast<int>(elementos_.size()) - 1;
    naPilha[static_cast<std::size_t>(chave)] = 0;
    pilha_.pop_back();
    if (pilha_.empty()) {
      ate = std::size_t{t.posicao} + tamanho + 3u;
      ++i;
      break;
    }
  }
  if (elementos_.empty() || !pilha_.empty() || ate > limite) return false;
  proximaTag_ = i;
  if (i < quantas) proxima = marcas[i].second.posicao;
  return true;
}

int ArvoreItem::Chave(const NomeTag& nome) const {
  // A listed name's key is its number; whether the item holds it is told by marcada_.
  if (nome.Numero() >= 0) return nome.Numero();
  if (!nome.Indexavel()) return -1;
  return indice_->Chave(indice_->Procurar(nome.Nome(), nome.Espalho(), nome.Numero()));
}

int ArvoreItem::PrimeiroEm(int chave, int grupo) {
  if (grupo == kNenhum || chave < 0 || static_cast<std::size_t>(chave) >= marcada_.size()) {
    return kNenhum;
  }
  const std::size_t k = static_cast<std::size_t>(chave);
  if (marcada_[k] != geracao_) return kNenhum;
  // Fields and groups are asked in document order, so the walk goes on from the last
  // answer and the whole item costs one pass per key.
  int e = cursor_[k] <= grupo ? cursor_[k] : primeiro_[k];
  while (e != kNenhum && e < grupo) {
    cursor_[k] = e;
    e = elementos_[static_cast<std::size_t>(e)].proximo;
  }
  if (e == kNenhum || e > elementos_[static_cast<std::size_t>(grupo)].ultimo) return kNenhum;
  cursor_[k] = e;
  return e;
}

int ArvoreItem::GrupoLongo(int grupo, const NomeTag& nome, int ocorrencia) {
  const int chave = Chave(nome);
  if (grupo == kNenhum || chave < 0 || ocorrencia < 1) return kNenhum;
  const std::string_view exato = nome.Nome();
  int e;
  int falta = ocorrencia;
  if (salto_.grupo == grupo && salto_.chave == chave && salto_.nome == exato &&
      salto_.ocorrencia == ocorrencia - 1 && salto_.elemento != kNenhum) {
    e = elementos_[static_cast<std::size_t>(salto_.elemento)].proximo;
    falta = 1;
  } else {
    e = PrimeiroEm(chave, grupo);
  }
  const int ultimo = elementos_[static_cast<std::size_t>(grupo)].ultimo;
  for (; e != kNenhum && e <= ultimo; e = elementos_[static_cast<std::size_t>(e)].proximo) {
    if (Exato(elementos_[static_cast<std::size_t>(e)], exato) && --falta == 0) break;
  }
  if (e != kNenhum && e > ultimo) e = kNenhum;
  salto_ = Salto{grupo, chave, exato, ocorrencia, e};
  return e;
}

void ArvoreItem::ConstruirDiretorio(int grupo) {
  if (++geracaoDiretorio_ == 0) {
    std::fill(noDiretorio_.begin(), noDiretorio_.end(), 0);
    geracaoDiretorio_ = 1;
  }
  const int ultimo = elementos_[static_cast<std::size_t>(grupo)].ultimo;
  // The item's own start tag carries an attribute, so it is no "<N>" of a field.
  for (int e = std::max(grupo, Raiz() + 1); e <= ultimo; ++e) {
    const auto k = static_cast<std::size_t>(elementos_[static_cast<std::size_t>(e)].chave);
    if (noDiretorio_[k] == geracaoDiretorio_) continue;
    noDiretorio_[k] = geracaoDiretorio_;
    doDiretorio_[k] = e;
  }
  diretorioPronto_ = true;
}

std::string_view ArvoreItem::ConteudoLongo(int grupo, const NomeTag& nome) {
  if (grupo == kNenhum) return {};
  const int chave = Chave(nome);
  int e;
  if (grupo != diretorioDe_) {
    // A group read for a single field is cheaper to search once.
    diretorioDe_ = grupo;
    diretorioPronto_ = false;
    e = PrimeiroEm(chave, grupo);
  } else {
    if (!diretorioPronto_) ConstruirDiretorio(grupo);
    const auto k = static_cast<std::size_t>(chave);
    e = chave >= 0 && k < noDiretorio_.size() && noDiretorio_[k] == geracaoDiretorio_
            ? doDiretorio_[k]
            : kNenhum;
  }
  if (e == kNenhum || e == Raiz()) return {};
  return ConteudoDo(e);
}

std::string_view ArvoreItem::Texto(int elemento) const {
  const Elemento& el = elementos_[static_cast<std::size_t>(elemento)];
  return texto_.substr(el.abre, std::size_t{el.fecha} + el.tamanho + 3u - el.abre);
}

}  // namespace nfe
