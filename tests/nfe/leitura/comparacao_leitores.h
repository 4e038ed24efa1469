// The two comparisons that guard the reader's fast roads, shared by the tests and the
// fuzzer: the tag reader against the plain one (leitor_literal.h), operation by
// operation, and the items read from their trees against the items read by the tag
// reader's searches. Each reports the first difference as text, empty when none.
#pragma once

#include <array>
#include <exception>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>

#include "nfe/json/json_modelo.h"
#include "nfe/leitura/leitor_itens.h"
#include "nfe/leitura/leitor_literal.h"
#include "nfe/leitura/leitor_tags.h"
#include "nfe/modelo/modelo.h"

namespace nfe::comparacao {

// A result or the exception it raised, as comparable text.
template <typename F>
std::string Resultado(F&& f) {
  try {
    return "ok:" + f();
  } catch (const std::exception& e) {
    return std::string("raised:") + typeid(e).name() + ":" + e.what();
  }
}

inline std::string Descrever(const TValorCampo& v) {
  std::ostringstream s;
  s.precision(17);
  switch (v.Tipo()) {
    case TTipoValor::tvInteiro:
      s << "int " << v.ComoInteiro();
      break;
    case TTipoValor::tvDecimal:
      s << "double " << v.ComoDouble();
      break;
    case TTipoValor::tvDataHora:
      s << "date " << v.ComoDataHora();
      break;
    case TTipoValor::tvTexto:
      s << "text [" << v.ComoTexto() << "]";
      break;
  }
  return s.str();
}

// Every element name that opens somewhere in the text, prefixes included.
inline std::set<std::string> NomesDeElementos(const std::string& texto) {
  std::set<std::string> nomes;
  for (std::size_t p = texto.find('<'); p != std::string::npos; p = texto.find('<', p + 1)) {
    std::size_t q = p + 1;
    while (q < texto.size() && texto[q] != '>' && texto[q] != ' ' && texto[q] != '/' &&
           texto[q] != '<') {
      ++q;
    }
    if (q > p + 1 && texto[p + 1] != '?' && texto[p + 1] != '!') {
      nomes.insert(texto.substr(p + 1, q - p - 1));
    }
  }
  return nomes;
}

// Runs the same operations on the tag reader and the plain reader; after the first
// difference the rest are only recorded.
class ParDeLeitores {
 public:
  void DefinirArquivo(const std::string& texto) {
    rapido_.DefinirArquivo(texto);
    lento_.Arquivo = texto;
    historico_ += "DefinirArquivo(" + std::to_string(texto.size()) + " bytes)\n";
  }
  void GrupoDoArquivo() {
    rapido_.DefinirGrupo(rapido_.Arquivo());
    lento_.Grupo = lento_.Arquivo;
    historico_ += "DefinirGrupo(Arquivo)\n";
  }
  void GrupoDoNivel(int i) {
    rapido_.DefinirGrupo(rapido_.Niveis(i));
    lento_.Grupo = lento_.Niveis[static_cast<std::size_t>(i)];
    historico_ += "DefinirGrupo(Niveis(" + std::to_string(i) + "))\n";
  }
  void Extrair(int nivel, const std::string& inicio, const std::string& fim, int ocorrencia) {
    Comparar(
        "ExtrairGrupo(" + std::to_string(nivel) + ", [" + inicio + "], [" + fim + "], " +
            std::to_string(ocorrencia) + ")",
        [&] { return std::string(rapido_.ExtrairGrupo(nivel, inicio, fim, ocorrencia)); },
        [&] { return lento_.ExtrairGrupo(nivel, inicio, fim, ocorrencia); });
  }
  void Campo(TTipoCampo tipo, const std::string& tag, const std::string& parada) {
    Comparar(
        "LerCampo(" + std::to_string(static_cast<int>(tipo)) + ", [" + tag + "], [" + parada + "])",
        [&] { return Descrever(rapido_.LerCampo(tipo, tag, parada)); },
        [&] { return Descrever(lento_.LerCampo(tipo, tag, parada)); });
  }
  void Atributo(const std::string& nome, const std::string& tag) {
    Comparar(
        "LerAtributo([" + nome + "], [" + tag + "])",
        [&] { return rapido_.LerAtributo(nome, tag); },
        [&] { return lento_.LerAtributo(nome, tag); });
  }
  void Documento(const std::string& parada) {
    Comparar(
        "LerCNPJouCPF([" + parada + "])", [&] { return rapido_.LerCNPJouCPF(parada); },
        [&] { return lento_.LerCNPJouCPF(parada); });
  }

  // The first difference, with every operation up to it; empty when none.
  const std::string& Diferenca() const { return diferenca_; }
  bool Falhou() const { return !diferenca_.empty(); }
  TLeitor& Rapido() { return rapido_; }

 private:
  template <typename A, typename B>
  void Comparar(const std::string& operacao, A&& a, B&& b) {
    historico_ += operacao + "\n";
    if (Falhou()) return;
    const std::string ra = Resultado(a);
    const std::string rb = Resultado(b);
    std::string onde;
    if (ra != rb) {
      onde = "result [" + ra + "] against [" + rb + "]";
    } else if (rapido_.Grupo() != lento_.Grupo) {
      onde = "Grupo [" + std::string(rapido_.Grupo()) + "] against [" + lento_.Grupo + "]";
    } else {
      for (int i = 0; i <= TLeitor::kNiveis && onde.empty(); ++i) {
        if (rapido_.Niveis(i) != lento_.Niveis[static_cast<std::size_t>(i)]) {
          onde = "level " + std::to_string(i) + " [" + std::string(rapido_.Niveis(i)) +
                 "] against [" + lento_.Niveis[static_cast<std::size_t>(i)] + "]";
        }
      }
    }
    if (!onde.empty()) diferenca_ = onde + " after\n" + historico_;
  }

  TLeitor rapido_;
  literal::LeitorLiteral lento_;
  std::string historico_;
  std::string diferenca_;
};

// What reading a document's items leaves behind, as comparable text.
struct LeituraDeItens {
  bool arvores = false;  // whether the trees read it
  std::string erro;
  std::string modelo;
  std::string arquivo;
  std::array<std::string, TLeitor::kNiveis + 1> niveis;
  std::string grupo;
};

inline LeituraDeItens LerItensDoDocumento(const std::string& documento, LeituraItens modo,
                                          double versao, TvxTipoNFe tpNF) {
  TLeitor leitor;
  TNFe nfe;
  nfe.infNFe.DefinirVersao(versao);
  nfe.Ide.tpNF = tpNF;
  leitor.DefinirArquivo(documento);
  leitor.ExtrairGrupo(1, "ide");  // the header comes first, as the invoice reader reads it
  LeituraDeItens r;
  try {
    r.arvores = LerItens(leitor, nfe, '"', modo);
  } catch (const std::exception& e) {
    r.erro = std::string(typeid(e).name()) + ": " + e.what();
  }
  r.modelo = ModeloParaJson(nfe);
  r.arquivo = leitor.Arquivo();
  for (int i = 0; i <= TLeitor::kNiveis; ++i) {
    r.niveis[static_cast<std::size_t>(i)] = leitor.Niveis(i);
  }
  r.grupo = leitor.Grupo();
  return r;
}

// The first difference between the two readings, empty when none.
inline std::string DiferencaDeItens(const LeituraDeItens& arvores, const LeituraDeItens& buscas) {
  if (buscas.arvores) return "the searches' reading says it took the trees";
  if (arvores.erro != buscas.erro) return "error [" + arvores.erro + "] against [" + buscas.erro + "]";
  if (arvores.modelo != buscas.modelo) return "model\n" + arvores.modelo + "\nagainst\n" + buscas.modelo;
  if (arvores.arquivo != buscas.arquivo) return "document left differs";
  for (std::size_t i = 0; i < arvores.niveis.size(); ++i) {
    if (arvores.niveis[i] != buscas.niveis[i]) return "level " + std::to_string(i) + " differs";
  }
  if (arvores.grupo != buscas.grupo) return "group left differs";
  return {};
}

}  // namespace nfe::comparacao
