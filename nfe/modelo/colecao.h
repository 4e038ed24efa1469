// Owning, ordered collection of model items (the repeated groups of an invoice).
// Items live on the heap one by one, so a reference to an item stays valid while more
// items are added: readers fill an item's sub-collections after appending it.
// Copying a collection copies every item deeply; nothing is shared between copies.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "nfe/base/erros.h"

namespace nfe {

template <typename Item>
class Colecao {
  using Armazem = std::vector<std::unique_ptr<Item>>;

  // Walks the owned pointers but hands out the items themselves.
  template <typename Base, typename Valor>
  class Iterador {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = Valor*;
    using reference = Valor&;

    Iterador() = default;
    explicit Iterador(Base posicao) : posicao_(posicao) {}

    reference operator*() const { return **posicao_; }
    pointer operator->() const { return posicao_->get(); }
    reference operator[](difference_type n) const { return *posicao_[n]; }
    Iterador& operator++() {
      ++posicao_;
      return *this;
    }
    Iterador operator++(int) { return Iterador(posicao_++); }
    Iterador& operator--() {
      --posicao_;
      return *this;
    }
    Iterador operator--(int) { return Iterador(posicao_--); }
    Iterador& operator+=(difference_type n) {
      posicao_ += n;
      return *this;
    }
    Iterador& operator-=(difference_type n) {
      posicao_ -= n;
      return *this;
    }
    friend Iterador operator+(Iterador i, difference_type n) { return i += n; }
    friend Iterador operator+(difference_type n, Iterador i) { return i += n; }
    friend Iterador operator-(Iterador i, difference_type n) { return i -= n; }
    friend difference_type operator-(const Iterador& a, const Iterador& b) {
      return a.posicao_ - b.posicao_;
    }
    friend bool operator==(const Iterador& a, const Iterador& b) = default;
    friend auto operator<=>(const Iterador& a, const Iterador& b) = default;

   private:
    Base posicao_{};
  };

 public:
  using value_type = Item;
  using iterator = Iterador<typename Armazem::iterator, Item>;
  using const_iterator = Iterador<typename Armazem::const_iterator, const Item>;

  Colecao() = default;
  Colecao(const Colecao& outra) { Copiar(outra); }
  // Replaces the items by copies of the other's; the collection object itself stays.
  Colecao& operator=(const Colecao& outra) {
    if (this != &outra) {
      Colecao copia(outra);  // built first, so a failing copy leaves this untouched
      itens_.swap(copia.itens_);
    }
    return *this;
  }
  Colecao(Colecao&&) noexcept = default;
  Colecao& operator=(Colecao&&) noexcept = default;
  ~Colecao() = default;

  void Assign(const Colecao& outra) { *this = outra; }

  // Appends a new item with its own defaults and returns it. The reference stays
  // valid until the item is removed by Clear or the collection dies.
  Item& Add() {
    itens_.push_back(std::make_unique<Item>());
    return *itens_.back();
  }

  // Item i, counted from 0. Raises EListError when i is outside 0..Count()-1.
  Item& Items(int i) { return *itens_[Indice(i)]; }
  const Item& Items(int i) const { return *itens_[Indice(i)]; }

  int Count() const { return static_cast<int>(itens_.size()); }
  bool Vazia() const { return itens_.empty(); }
  // Frees every item; references to them die with it.
  void Clear() { itens_.clear(); }

  iterator begin() { return iterator(itens_.begin()); }
  iterator end() { return iterator(itens_.end()); }
  const_iterator begin() const { return const_iterator(itens_.begin()); }
  const_iterator end() const { return const_iterator(itens_.end()); }

 private:
  void Copiar(const Colecao& outra) {
    itens_.reserve(outra.itens_.size());
    for (const auto& item : outra.itens_) itens_.push_back(std::make_unique<Item>(*item));
  }

  std::size_t Indice(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= itens_.size()) {
      throw EListError("List index out of bounds (" + std::to_string(i) +
                       "): the collection holds " + std::to_string(itens_.size()) + " items");
    }
    return static_cast<std::size_t>(i);
  }

  Armazem itens_;
};

}  // namespace nfe
