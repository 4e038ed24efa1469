#include "nfe/notas/notas_fiscais.h"

#include <array>
#include <utility>

#include "nfe/base/plataforma.h"
#include "nfe/xml/busca_texto.h"
#include "nfe/xml/codificacao.h"
#include "nfe/xml/forma_lida.h"
#include "nfe/base/texto_para_numero.h"
#include "nfe/base/erros.h"
#include "nfe/modelo/tabelas_codigo.h"
#include "nfe/base/texto.h"
#include "nfe/notas/componente_nfe.h"
#include "nfe/xml/xml_texto.h"

namespace nfe {

namespace {

// Where the marks that cut a text into invoices are, from a position on, remembered
// between the invoices of one text. A found position stays right until the search
// start passes it, and "absent" stays right forever; the marks that need looking for
// again are looked for together, in one pass, so splitting a text costs about one
// pass however many invoices and marks it holds.
class MarcasDoTexto {
 public:
  enum Marca : std::size_t { kFimNFe, kFimNfeProc, kFimProcNFe, kInstrucao, kMarcacao };

  // Keeps only a view, so the text must outlive this object.
  explicit MarcasDoTexto(std::string_view texto) : texto_(texto) {}

  // The first position of the mark at or after inicio, or npos.
  std::size_t Em(Marca marca, std::size_t inicio) {
    if (!Vale(marca, inicio)) {
      std::array<bool, MarcasDeNota::kQuantas> procurar{};
      // Marks that are still valid are left out of the pass. Calls must come with a start that
      // never goes back, since a remembered position says nothing about the text before the start
      // it was searched from.
      for (std::size_t k = 0; k < MarcasDeNota::kQuantas; ++k) procurar[k] = !Vale(k, inicio);
      const auto achadas = BuscarMarcasDeNota(texto_, inicio, procurar);
      for (std::size_t k = 0; k < MarcasDeNota::kQuantas; ++k) {
        if (!procurar[k]) continue;
        posicoes_[k] = achadas[k];
        buscadas_[k] = true;
      }
    }
    return posicoes_[marca];
  }

  // Em, skipping what lies inside a comment or CDATA section (opened at or after
  // inicio), which is no mark: a comment holding "</NFe>" does not cut the invoice.
  std::size_t ForaDeMarcacao(Marca marca, std::size_t inicio) {
    std::size_t p = Em(marca, inicio);
    if (p == std::string_view::npos || Em(kMarcacao, inicio) > p) return p;
    for (std::size_t fim; DentroDeMarcacao(inicio, p, fim);) {
      p = BuscarTexto(texto_, MarcasDeNota::kMarcas[marca], fim);
    }
    return p;
  }

 private:
  bool Vale(std::size_t k, std::size_t inicio) const {
    // A mark found at 500 still answers for a start of 300 or 500, but at 501 it has to be
    // searched for again.
    return buscadas_[k] && (posicoes_[k] == std::string_view::npos || posicoes_[k] >= inicio);
  }

  // Whether pos lies inside a comment or CDATA section that opens at or after de; fim
  // is then where it ends. One without its end holds nothing: the rest is no XML.
  bool DentroDeMarcacao(std::size_t de, std::size_t pos, std::size_t& fim) const {
    constexpr std::size_t npos = std::string_view::npos;
    for (std::size_t s = BuscarPar(texto_, de, '<', '!'); s != npos && s < pos;) {
      const std::string_view resto = texto_.substr(s);
      const std::string_view fecho = resto.starts_with("<!--")        ? "-->"
                                     : resto.starts_with("<![CDATA[") ? "]]>"
                                                                      : "";
      if (fecho.empty()) {
        s = BuscarPar(texto_, s + 2, '<', '!');
        continue;
      }
      const std::size_t e = texto_.find(fecho, s + 4);
      if (e == npos) return false;
      if (pos < e + fecho.size()) {
        fim = e + fecho.size();
        return true;
      }
      s = BuscarPar(texto_, e + fecho.size(), '<', '!');
    }
    return false;
  }

  std::string_view texto_;
  std::array<std::size_t, MarcasDeNota::kQuantas> posicoes_{};
  std::array<bool, MarcasDeNota::kQuantas> buscadas_{};
};

}  // namespace

void NotaFiscal::DefinirTextoXML(std::string_view texto) {
  textoXML_ = NormalizarParaUTF8(texto);
  // Worked out from the stored text, so the flag has to be renewed whenever textoXML_ changes.
  assinado_ = ContemAssinatura(textoXML_);
}

const std::string& NotaFiscal::TextoXMLAssinado() const {
  // Static, because the method returns a reference that must stay valid after the call.
  static const std::string kSemAssinatura;
  return assinado_ ? textoXML_ : kSemAssinatura;
}

bool NotaFiscal::LerTextoXML(std::string_view texto) {
  return LerTextoXML(texto, false, BuscarPar(texto, 0, '<', '!') == std::string_view::npos);
}

bool NotaFiscal::LerTextoXML(std::string_view texto, bool semInstrucoes, bool semMarcacao) {
  if (semInstrucoes) {
    textoXML_ = NormalizarParaUTF8SemInstrucoes(texto);
    assinado_ = ContemAssinatura(textoXML_);
  } else {
    DefinirTextoXML(texto);
  }
  // What a comment, a CDATA section or a character reference spells is read as the
  // signature read it; an invoice without any is read as it is. Whether it holds a
  // reference the decoding of its entities tells, which has to visit every "&" anyway:
  // the rare invoice that does is decoded again from its form read.
  bool referencias = false;
  std::string decodificado;
  if (semMarcacao) decodificado = DecodificarEntidadesDocumento(texto, referencias);
  if (!semMarcacao || referencias) {
    decodificado = DecodificarEntidadesDocumento(LerFormaLida(texto).texto, referencias);
  }
  NFeR.Leitor.DefinirArquivo(std::move(decodificado));
  NFeR.LerNFe();
  return true;
}

TNotasFiscais::TNotasFiscais(TVexaNFe* dono) : dono_(dono) {
  if (dono == nullptr) throw EVexaNFeException("AOwner deve ser do tipo TVexaNFe");
}

NotaFiscal& TNotasFiscais::Add() {
  const TConfiguracoesNFe& conf = dono_->Configuracoes;
  // Each invoice has its own allocation, so references returned by Add survive growth of the
  // vector.
  auto nota = std::make_unique<NotaFiscal>(conf);
  TNFe& nfe = nota->NFe;
  nfe.Ide.modelo = TextoParaInteiro(EnumeradoParaCodigo(conf.Geral.ModeloDF));
  nfe.infNFe.DefinirVersao(NumeroVersao(conf.Geral.VersaoDF));
  nfe.Ide.tpNF = TvxTipoNFe::tnSaida;
  nfe.Ide.indPag = TvxIndicadorPagamento::ipVista;
  nfe.Ide.verProc = "VexaNFe";
  nfe.Ide.tpAmb = conf.WebServices.Ambiente;
  nfe.Ide.tpEmis = conf.Geral.FormaEmissao;
  // The DANFE component is optional here; without one tpImp keeps the model's own default.
  if (dono_->DANFE() != nullptr) nfe.Ide.tpImp = dono_->DANFE()->TipoDANFE();
  nfe.Emit.EnderEmit.xPais = "BRASIL";
  nfe.Emit.EnderEmit.cPais = 1058;
  nfe.Emit.EnderEmit.nro = "SEM NUMERO";
  nfe.Dest.EnderDest.xPais = "BRASIL";
  nfe.Dest.EnderDest.cPais = 1058;
  // Appended last, so an exception while presetting leaves the list as it was.
  itens_.push_back(std::move(nota));
  return *itens_.back();
}

NotaFiscal& TNotasFiscais::Items(int i) {
  // The cast is valid because this overload runs on a non-const list, whose items are not const
  // either.
  return const_cast<NotaFiscal&>(static_cast<const TNotasFiscais&>(*this).Items(i));
}

const NotaFiscal& TNotasFiscais::Items(int i) const {
  if (i < 0 || i >= Count()) {
    throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  }
  return *itens_[static_cast<std::size_t>(i)];
}

void TNotasFiscais::Delete(int i) {
  (void)Items(i);  // the same error for an index out of bounds
  // Destroys the invoice, ending references to it, and moves later items down one index.
  itens_.erase(itens_.begin() + i);
}

bool TNotasFiscais::CarregarDeArquivo(const std::string& arquivo, bool regerar) {
  const std::string texto = LerArquivoInteiro(arquivo);

  const int antes = Count();
  if (!CarregarDeTexto(texto, regerar)) return false;
  for (int i = antes; i < Count(); ++i) Items(i).ArquivoOrigem = arquivo;
  return true;
}

bool TNotasFiscais::CarregarDeTexto(std::string_view texto, bool regerar) {
  if (regerar) {
    throw EVexaNFeException("Regeneração do XML não disponível: carregue com regerar = false");
  }
  std::string apoio;
  const std::string_view todo = NormalizarParaNativo(texto, apoio);
  MarcasDoTexto marcas(todo);

  std::size_t inicio = 0;
  while (marcas.ForaDeMarcacao(MarcasDoTexto::kFimNFe, inicio) != std::string_view::npos) {
    // The first closing of the outermost kind anywhere in the rest ends the invoice,
    // even when it lies beyond the first "</NFe>".
    std::size_t fim = marcas.ForaDeMarcacao(MarcasDoTexto::kFimNfeProc, inicio);
    std::size_t tamanhoMarca = 10;
    if (fim == std::string_view::npos) fim = marcas.ForaDeMarcacao(MarcasDoTexto::kFimProcNFe, inicio);
    if (fim == std::string_view::npos) {
      fim = marcas.ForaDeMarcacao(MarcasDoTexto::kFimNFe, inicio);
      tamanhoMarca = 6;
    }
    const std::string_view peca = todo.substr(inicio, fim + tamanhoMarca - inicio);
    const bool semInstrucoes = marcas.Em(MarcasDoTexto::kInstrucao, inicio) >= fim + tamanhoMarca;
    const bool semMarcacao = marcas.Em(MarcasDoTexto::kMarcacao, inicio) >= fim + tamanhoMarca;
    inicio = fim + tamanhoMarca;
    while (inicio < todo.size() && static_cast<unsigned char>(todo[inicio]) <= 0x20) ++inicio;

    Add().LerTextoXML(peca, semInstrucoes, semMarcacao);
  }
  return Count() > 0;
}

void TNotasFiscais::ConferirDANFE() const {
  if (dono_->DANFE() == nullptr) throw EVexaNFeException("Componente DANFE não associado.");
}

void TNotasFiscais::Imprimir() {
  ConferirDANFE();
  dono_->DANFE()->Imprimir(nullptr);
}

}  // namespace nfe
