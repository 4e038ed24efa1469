// The two roads an item's rows are read by: the tag reader's searches (Linhas) and
// the item's tree (LinhasArvore). Both give the same model and leave the tag reader
// the same; a group's rows come as one table (campos_item.h) or one by one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "nfe/indice/arvore_item.h"
#include "nfe/leitura/tabelas_campos_item.h"
#include "nfe/base/texto_para_numero.h"
#include "nfe/leitura/leitor_tags.h"
#include "nfe/modelo/modelo.h"
#include "nfe/modelo/tabelas_codigo.h"
#include "nfe/base/texto.h"
#include "nfe/leitura/valor_campo.h"
#include "nfe/xml/xml_texto.h"

namespace nfe::itens {

// The reading rows of one group, with the model's stored-as conversions. Each reads
// the current group of the tag reader, which it only points at (it must outlive the
// rows); used by the thread that uses that reader.
class Linhas {
 public:
  explicit Linhas(TLeitor& leitor) : leitor_(leitor) {}

  void Texto(std::string& destino, const NomeTag& tag, TTipoCampo tipo = TTipoCampo::tcTexto) {
    destino = Texto(tag, tipo);
  }
  // A field another row may have filled already: written whatever it reads.
  void SobrescreverTexto(std::string& destino, const NomeTag& tag) { Texto(destino, tag); }
  void Inteiro(std::int32_t& destino, const NomeTag& tag) { destino = leitor_.LerInteiro(tag); }
  void Moeda(cur& destino, TTipoCampo tipo, const NomeTag& tag) {
    destino = leitor_.LerMoeda(tipo, tag);
  }
  void Real(double& destino, TTipoCampo tipo, const NomeTag& tag) {
    destino = leitor_.LerReal(tipo, tag);
  }
  void Data(dt& destino, const NomeTag& tag) {
    destino = leitor_.LerCampo(TTipoCampo::tcData, tag).ComoDataHora();
  }
  // An absent or unknown code gives the table's first entry; the flag is not wanted.
  template <typename E>
  void Codigo(E& destino, TTipoCampo tipo, const NomeTag& tag) {
    bool ok = false;
    destino = tipo == TTipoCampo::tcTexto
                  ? CodigoParaEnumerado<E>(leitor_.LerTextoVista(tag, apoio_), ok)
                  : CodigoParaEnumerado<E>(Texto(tag, tipo), ok);
  }

  // The group once: true when found, and then it is the current group.
  bool Achar(int nivel, const NomeTag& grupo) {
    return !leitor_.ExtrairGrupo(nivel, grupo).empty();
  }

  // Every occurrence of a repeated group into a cleared collection, in order.
  template <typename Colecao, typename Ler>
  void Repetir(int nivel, const NomeTag& grupo, Colecao& colecao, Ler ler) {
    colecao.Clear();
    for (int i = 0; !leitor_.ExtrairGrupo(nivel, grupo, {}, i + 1).empty(); ++i) ler(colecao.Add());
  }

  void CNPJouCPF(std::string& destino) { destino = leitor_.LerCNPJouCPF(); }

  // A group's rows, in order; those of layout 4.00 on only when v4 (only prod has such).
  template <typename G, std::size_t N>
  void Ler(const TabelaCampos<G, N>& tabela, G& g, bool v4 = true) {
    for (const CampoItem<G>& campo : tabela.campos) {
      if (!campo.soV4 || v4) campo.peloLeitor(g, *this, campo);
    }
  }

 private:
  std::string Texto(const NomeTag& tag, TTipoCampo tipo) {
    if (tipo == TTipoCampo::tcTexto) return leitor_.LerTexto(tag);
    if (tipo == TTipoCampo::tcTextoBruto) return leitor_.LerTextoBruto(tag);
    return leitor_.LerCampo(tipo, tag).ComoTexto();
  }

  TLeitor& leitor_;
  std::string apoio_;  // a decoded code, while it is looked up
};

// The same rows read from an item's tree (ArvoreItem), with the same conversions the
// tag reader applies to the same texts. Levels and the current group behave as the
// tag reader's: a group not found leaves its level as it was and no current group.
// Points at the tree (not owned), and is used by the thread that owns that tree.
class LinhasArvore {
 public:
  explicit LinhasArvore(ArvoreItem& arvore) : arvore_(arvore) {}

  // Level 1 is the item, as the tag reader's cut of the det group gives it.
  void ComecarItem(std::string_view item) {
    niveis_.fill(ArvoreItem::Raiz());
    atual_ = ArvoreItem::Raiz();
    item_ = item;
    textos_[1] = item;
    grupo_ = item;
  }

  // Leaves the tag reader's levels as reading the items so far by its searches would.
  void DeixarNoLeitor(TLeitor& leitor) const {
    if (!item_.empty()) leitor.DeixarNiveis(item_, textos_, grupo_);
  }

  // A group's rows. A group with a few rows, or with a name too long to list, looks
  // each up; a larger one walks the group's elements once and sends each element to
  // the rows of its name, its first element of that name being what a row looks up.
  // Should a conversion raise, the rows are read again one by one, so that the error
  // is the one the first failing row in reading order raises.
  template <typename G, std::size_t N>
  void Ler(const TabelaCampos<G, N>& tabela, G& g, bool v4 = true) {
    if (N < kCamposParaPercorrer || !tabela.porElemento || atual_ == ArvoreItem::kNenhum) {
      LerEmOrdem(tabela, g, v4);
      return;
    }
    try {
      LerPorElemento(tabela, g, v4);
    } catch (...) {
      LerEmOrdem(tabela, g, v4);
      throw;
    }
  }
  void CNPJouCPF(std::string& destino) {
    std::string documento = Texto(Conteudo("CNPJ"), "CNPJ", TTipoCampo::tcTexto);
    if (Aparar(documento).empty()) documento = Texto(Conteudo("CPF"), "CPF", TTipoCampo::tcTexto);
    if (!documento.empty()) destino = std::move(documento);
  }

  // The conversions, from a field's trimmed text (empty when absent) and with the tag
  // reader's results for the same text. The rows fill groups of a new item, whose
  // fields already hold what an absent or empty field reads as; those are not written
  // again, except where a row is always written.
  static void Texto(std::string& destino, std::string_view c, const NomeTag& tag, TTipoCampo tipo) {
    if (c.empty()) return;
    // Most fields hold no reference: copied straight in, as decoding would give them.
    if (tipo == TTipoCampo::tcTexto && !TemReferencia(c)) {
      destino.assign(Aparar(c));
    } else {
      destino = Texto(c, tag, tipo);
    }
  }
  static void Sobrescrever(std::string& destino, std::string_view c, const NomeTag& tag) {
    destino = Texto(c, tag, TTipoCampo::tcTexto);
  }
  static void Inteiro(std::int32_t& destino, std::string_view c) {
    if (!c.empty()) destino = InteiroDosDigitos(c);
  }
  static void Moeda(cur& destino, std::string_view c, TTipoCampo tipo, const NomeTag& tag) {
    if (c.empty()) return;
    destino = Decimal(tipo) ? TextoParaMoeda(c) : ConverterCampo(tipo, tag.Nome(), c).ComoCur();
  }
  static void Real(double& destino, std::string_view c, TTipoCampo tipo, const NomeTag& tag) {
    if (c.empty()) return;
    destino = Decimal(tipo) ? TextoParaDecimalPadrao(c, 0)
                            : ConverterCampo(tipo, tag.Nome(), c).ComoDouble();
  }
  static void Data(dt& destino, std::string_view c, const NomeTag& tag) {
    if (!c.empty()) destino = ConverterCampo(TTipoCampo::tcData, tag.Nome(), c).ComoDataHora();
  }
  template <typename E>
  static void Codigo(E& destino, std::string_view c, TTipoCampo tipo, const NomeTag& tag) {
    bool ok = false;
    // A code of one digit, as nearly all are, reads back as itself in every kind that
    // is a number or raw text (indTot is read as a decimal: "1" gives 1.0, written "1").
    const bool digito =
        c.size() == 1 && c[0] >= '0' && c[0] <= '9' &&
        (Decimal(tipo) || tipo == TTipoCampo::tcInteiro || tipo == TTipoCampo::tcTextoBruto);
    if (digito) {
      destino = CodigoParaEnumerado<E>(c, ok);
    } else if (tipo != TTipoCampo::tcTexto) {
      destino = CodigoParaEnumerado<E>(Texto(c, tag, tipo), ok);
    } else if (!TemReferencia(c)) {
      destino = CodigoParaEnumerado<E>(c, ok);
    } else {
      destino = CodigoParaEnumerado<E>(DecodificarTextoCampo(c), ok);
    }
  }

  bool Achar(int nivel, const NomeTag& grupo) { return Extrair(nivel, grupo, 1); }
  template <typename Colecao, typename Ler>
  void Repetir(int nivel, const NomeTag& grupo, Colecao& colecao, Ler ler) {
    colecao.Clear();
    for (int i = 0; Extrair(nivel, grupo, i + 1); ++i) ler(colecao.Add());
  }

 private:
  // Below this many rows, looking each row up costs less than walking the group.
  static constexpr std::size_t kCamposParaPercorrer = 4;

  template <typename G, std::size_t N>
  void LerEmOrdem(const TabelaCampos<G, N>& tabela, G& g, bool v4) {
    for (const CampoItem<G>& campo : tabela.campos) {
      if (!campo.soV4 || v4) campo.pelaArvore(g, Conteudo(campo.nome), campo);
    }
  }
  template <typename G, std::size_t N>
  void LerPorElemento(const TabelaCampos<G, N>& tabela, G& g, bool v4) {
    std::uint64_t lidas = 0;
    // The item's own start tag carries an attribute, so it is no "<N>" of a field.
    const int ultimo = arvore_.Ultimo(atual_);
    for (int e = std::max(atual_, ArvoreItem::Raiz() + 1); e <= ultimo; ++e) {
      const auto chave = static_cast<std::size_t>(arvore_.ChaveDo(e));
      if (chave >= tabela.primeiro.size()) continue;
      int linha = tabela.primeiro[chave];
      if (linha < 0 || ((lidas >> linha) & 1) != 0) continue;
      const std::string_view texto = arvore_.ConteudoDo(e);
      for (; linha >= 0; linha = tabela.proximo[static_cast<std::size_t>(linha)]) {
        lidas |= std::uint64_t{1} << linha;
        const CampoItem<G>& campo = tabela.campos[static_cast<std::size_t>(linha)];
        if (!campo.soV4 || v4) campo.pelaArvore(g, texto, campo);
      }
    }
    for (std::uint64_t resto = tabela.sempre & ~lidas; resto != 0; resto &= resto - 1) {
      const CampoItem<G>& campo = tabela.campos[static_cast<std::size_t>(__builtin_ctzll(resto))];
      if (!campo.soV4 || v4) campo.pelaArvore(g, {}, campo);
    }
  }
  std::string_view Conteudo(const NomeTag& tag) { return arvore_.Conteudo(atual_, tag); }
  static std::string Texto(std::string_view c, const NomeTag& tag, TTipoCampo tipo) {
    if (tipo == TTipoCampo::tcTexto) return DecodificarTextoCampo(c);
    if (tipo == TTipoCampo::tcTextoBruto) return std::string(c);
    return ConverterCampo(tipo, tag.Nome(), c).ComoTexto();
  }
  bool Extrair(int nivel, const NomeTag& grupo, int ocorrencia) {
    const auto n = static_cast<std::size_t>(nivel);
    atual_ = arvore_.Grupo(niveis_[n - 1], grupo, ocorrencia);
    if (atual_ == ArvoreItem::kNenhum) {
      grupo_ = {};
      return false;
    }
    niveis_[n] = atual_;
    textos_[n] = grupo_ = arvore_.Texto(atual_);
    return true;
  }

  ArvoreItem& arvore_;
  std::array<int, TLeitor::kNiveis + 1> niveis_{};
  int atual_ = ArvoreItem::Raiz();
  // What the tag reader would hold: the last item, each level's last group (kept from
  // item to item) and the current group.
  std::string_view item_;
  std::array<std::string_view, TLeitor::kNiveis + 1> textos_{};
  std::string_view grupo_;
};

template <auto... M>
void Escrita<M...>::TextoLeitor(G& g, Linhas& l, const CampoItem<G>& c) {
  l.Texto(Membro<M...>(g), c.nome, c.tipo);
}
template <auto... M>
void Escrita<M...>::TextoArvore(G& g, std::string_view t, const CampoItem<G>& c) {
  LinhasArvore::Texto(Membro<M...>(g), t, c.nome, c.tipo);
}
template <auto... M>
void Escrita<M...>::SobrescreverLeitor(G& g, Linhas& l, const CampoItem<G>& c) {
  l.SobrescreverTexto(Membro<M...>(g), c.nome);
}
template <auto... M>
void Escrita<M...>::SobrescreverArvore(G& g, std::string_view t, const CampoItem<G>& c) {
  LinhasArvore::Sobrescrever(Membro<M...>(g), t, c.nome);
}
template <auto... M>
void Escrita<M...>::InteiroLeitor(G& g, Linhas& l, const CampoItem<G>& c) {
  l.Inteiro(Membro<M...>(g), c.nome);
}
template <auto... M>
void Escrita<M...>::InteiroArvore(G& g, std::string_view t, const CampoItem<G>&) {
  LinhasArvore::Inteiro(Membro<M...>(g), t);
}
template <auto... M>
void Escrita<M...>::MoedaLeitor(G& g, Linhas& l, const CampoItem<G>& c) {
  l.Moeda(Membro<M...>(g), c.tipo, c.nome);
}
template <auto... M>
void Escrita<M...>::MoedaArvore(G& g, std::string_view t, const CampoItem<G>& c) {
  LinhasArvore::Moeda(Membro<M...>(g), t, c.tipo, c.nome);
}
template <auto... M>
void Escrita<M...>::RealLeitor(G& g, Linhas& l, const CampoItem<G>& c) {
  l.Real(Membro<M...>(g), c.tipo, c.nome);
}
template <auto... M>
void Escrita<M...>::RealArvore(G& g, std::string_view t, const CampoItem<G>& c) {
  LinhasArvore::Real(Membro<M...>(g), t, c.tipo, c.nome);
}
template <auto... M>
void Escrita<M...>::DataLeitor(G& g, Linhas& l, const CampoItem<G>& c) {
  l.Data(Membro<M...>(g), c.nome);
}
template <auto... M>
void Escrita<M...>::DataArvore(G& g, std::string_view t, const CampoItem<G>& c) {
  LinhasArvore::Data(Membro<M...>(g), t, c.nome);
}
template <auto... M>
void Escrita<M...>::CodigoLeitor(G& g, Linhas& l, const CampoItem<G>& c) {
  l.Codigo(Membro<M...>(g), c.tipo, c.nome);
}
template <auto... M>
void Escrita<M...>::CodigoArvore(G& g, std::string_view t, const CampoItem<G>& c) {
  LinhasArvore::Codigo(Membro<M...>(g), t, c.tipo, c.nome);
}

}  // namespace nfe::itens
