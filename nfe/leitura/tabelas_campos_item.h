// The fields of one group of an invoice item as a table: each row names its tag, the
// kind it is read as and the model member it fills. The same table is read two ways:
// row by row through the tag reader's searches, or, from an item's tree, element by
// element, each present element sent to the rows of its name. An item has some forty
// elements against some hundred and fifty rows, most for fields it does not carry,
// so the second way costs a step per element instead of a look per row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "nfe/leitura/tipo_campo.h"
#include "nfe/indice/hash_nome_tag.h"
#include "nfe/indice/nome_tag.h"
#include "nfe/indice/nomes_conhecidos.h"

namespace nfe::itens {

class Linhas;
class LinhasArvore;

template <typename G>
struct CampoItem {
  NomeTag nome;
  TTipoCampo tipo = TTipoCampo::tcTexto;
  bool soV4 = false;  // read only from layout 4.00 on
  // Written even when absent or empty: a code (an absent one reads as its table's
  // first entry) or a member another row may have filled already.
  bool sempre = false;
  // The row read by the tag reader's searches.
  void (*peloLeitor)(G&, Linhas&, const CampoItem&) = nullptr;
  // The row given the element's text (trimmed; empty when the element is absent),
  // converted as the tag reader converts the same text.
  void (*pelaArvore)(G&, std::string_view, const CampoItem&) = nullptr;
};

// The rows of one group in reading order, with, per listed tag name, its first row
// and, per row, the next row of the same name (a name may fill two members).
template <typename G, std::size_t N>
struct TabelaCampos {
  static_assert(N <= 64, "a group's rows are tracked in one word");
  std::array<CampoItem<G>, N> campos{};
  std::array<std::int8_t, nomes_conhecidos::kQuantidade> primeiro{};
  std::array<std::int8_t, N> proximo{};
  std::uint64_t sempre = 0;  // one bit per row
  // Whether every row's name is listed, so that elements can be sent to rows by key;
  // a table with a name too long to list is read row by row.
  bool porElemento = true;
};

template <typename G, std::size_t N>
consteval TabelaCampos<G, N> Campos(const CampoItem<G> (&campos)[N]) {
  TabelaCampos<G, N> t;
  for (std::size_t i = 0; i < N; ++i) t.campos[i] = campos[i];
  t.primeiro.fill(-1);
  t.proximo.fill(-1);
  for (std::size_t i = 0; i < t.campos.size(); ++i) {
    const int k = t.campos[i].nome.Numero();
    if (t.campos[i].sempre) t.sempre |= std::uint64_t{1} << i;
    if (k < 0) {
      // A name that is not listed has no fixed key to be sent by: list it, unless it is
      // longer than a listed name may be (a few of the tax reform's are).
      if (t.campos[i].nome.Nome().size() <= HashNomeTag::kCurto) {
        throw std::logic_error("a row's tag name is not among the listed names");
      }
      t.porElemento = false;
      continue;
    }
    auto* ultimo = &t.primeiro[static_cast<std::size_t>(k)];
    while (*ultimo >= 0) ultimo = &t.proximo[static_cast<std::size_t>(*ultimo)];
    *ultimo = static_cast<std::int8_t>(i);
  }
  return t;
}

namespace detalhe {

template <typename>
struct ClasseDoMembro;
template <typename C, typename T>
struct ClasseDoMembro<T C::*> {
  using Tipo = C;
};

}  // namespace detalhe

// The group a row's member path starts from: &TProd::cProd is a member of TProd.
template <auto Primeiro, auto...>
struct GrupoDoCaminho {
  using Tipo = typename detalhe::ClasseDoMembro<decltype(Primeiro)>::Tipo;
};
template <auto... M>
using GrupoDe = typename GrupoDoCaminho<M...>::Tipo;

// The member a path of member pointers leads to: &TComb::ICMSCons, &TICMSCons::UFcons.
template <auto Primeiro, auto... Resto>
constexpr auto& Membro(GrupoDe<Primeiro>& g) {
  return ((g.*Primeiro).*....*Resto);
}

// The conversions of each kind of row, one per road; defined with the roads.
template <auto... M>
struct Escrita {
  using G = GrupoDe<M...>;
  static void TextoLeitor(G& g, Linhas& l, const CampoItem<G>& c);
  static void TextoArvore(G& g, std::string_view t, const CampoItem<G>& c);
  static void SobrescreverLeitor(G& g, Linhas& l, const CampoItem<G>& c);
  static void SobrescreverArvore(G& g, std::string_view t, const CampoItem<G>& c);
  static void InteiroLeitor(G& g, Linhas& l, const CampoItem<G>& c);
  static void InteiroArvore(G& g, std::string_view t, const CampoItem<G>& c);
  static void MoedaLeitor(G& g, Linhas& l, const CampoItem<G>& c);
  static void MoedaArvore(G& g, std::string_view t, const CampoItem<G>& c);
  static void RealLeitor(G& g, Linhas& l, const CampoItem<G>& c);
  static void RealArvore(G& g, std::string_view t, const CampoItem<G>& c);
  static void DataLeitor(G& g, Linhas& l, const CampoItem<G>& c);
  static void DataArvore(G& g, std::string_view t, const CampoItem<G>& c);
  static void CodigoLeitor(G& g, Linhas& l, const CampoItem<G>& c);
  static void CodigoArvore(G& g, std::string_view t, const CampoItem<G>& c);
};

template <auto... M>
consteval CampoItem<GrupoDe<M...>> Texto(NomeTag nome, TTipoCampo tipo = TTipoCampo::tcTexto) {
  return {nome, tipo, false, false, &Escrita<M...>::TextoLeitor, &Escrita<M...>::TextoArvore};
}
// A member another row may have filled already: written whatever it reads.
template <auto... M>
consteval CampoItem<GrupoDe<M...>> Sobrescrever(NomeTag nome) {
  return {nome,
          TTipoCampo::tcTexto,
          false,
          true,
          &Escrita<M...>::SobrescreverLeitor,
          &Escrita<M...>::SobrescreverArvore};
}
template <auto... M>
consteval CampoItem<GrupoDe<M...>> Inteiro(NomeTag nome) {
  return {nome,  TTipoCampo::tcInteiro,         false,
          false, &Escrita<M...>::InteiroLeitor, &Escrita<M...>::InteiroArvore};
}
template <auto... M>
consteval CampoItem<GrupoDe<M...>> Moeda(TTipoCampo tipo, NomeTag nome) {
  return {nome, tipo, false, false, &Escrita<M...>::MoedaLeitor, &Escrita<M...>::MoedaArvore};
}
template <auto... M>
consteval CampoItem<GrupoDe<M...>> Real(TTipoCampo tipo, NomeTag nome) {
  return {nome, tipo, false, false, &Escrita<M...>::RealLeitor, &Escrita<M...>::RealArvore};
}
template <auto... M>
consteval CampoItem<GrupoDe<M...>> Data(NomeTag nome) {
  return {nome,  TTipoCampo::tcData,         false,
          false, &Escrita<M...>::DataLeitor, &Escrita<M...>::DataArvore};
}
// An absent or unknown code gives the table's first entry, so a code is always written.
template <auto... M>
consteval CampoItem<GrupoDe<M...>> Codigo(TTipoCampo tipo, NomeTag nome) {
  return {nome, tipo, false, true, &Escrita<M...>::CodigoLeitor, &Escrita<M...>::CodigoArvore};
}
template <typename G>
consteval CampoItem<G> SoV4(CampoItem<G> campo) {
  campo.soV4 = true;
  return campo;
}

}  // namespace nfe::itens
