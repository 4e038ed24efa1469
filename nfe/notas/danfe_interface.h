// What the NF-e component needs of a DANFE printer, and the two-sided link between
// them: each side points at the other, setting one side sets the other, and the side
// that dies first clears the survivor's pointer, so neither ever holds a dangling one.
// The base also holds the settings every DANFE layout shares; a printer that draws
// overrides the print operations it offers, and the others report that they are not
// implemented.
#pragma once

#include <string>

#include "nfe/base/tipos_valor.h"
#include "nfe/modelo/enumeracoes.h"

namespace nfe {

class TNFe;
class TVexaNFe;

// Where the decimals of item quantities and unit values come from.
enum class TDetFormato { tdetInteger, tdetMascara };

// Receipt stub at the top or at the bottom of the first page.
enum class TPosRecibo { prCabecalho, prRodape };

// Decimal places of item quantities and unit values. A count outside its range is
// stored as 2, so a layout never asks for more decimals than the model holds.
class TCasasDecimais {
 public:
  TDetFormato Formato = TDetFormato::tdetInteger;
  // Masks used with tdetMascara (the property names of the other counts start with an
  // underscore; these would start with an underscore and a capital, which C++ reserves).
  std::string Mask_qCom = ",0.00";
  std::string Mask_vUnCom = ",0.00";

  int _qCom() const { return qCom_; }
  // 0 to 4; anything else is stored as 2.
  void Definir_qCom(int casas) { qCom_ = (casas < 0 || casas > 4) ? 2 : casas; }
  int _vUnCom() const { return vUnCom_; }
  // 0 to 10; anything else is stored as 2.
  void Definir_vUnCom(int casas) { vUnCom_ = (casas < 0 || casas > 10) ? 2 : casas; }

 private:
  int qCom_ = 2;
  int vUnCom_ = 2;
};

class TVexaNFeDANFEClass {
 public:
  TVexaNFeDANFEClass() = default;
  TVexaNFeDANFEClass(const TVexaNFeDANFEClass&) = delete;
  TVexaNFeDANFEClass& operator=(const TVexaNFeDANFEClass&) = delete;
  // Clears the linked component's DANFE when it still points here.
  virtual ~TVexaNFeDANFEClass();

  // The print operations. Each takes an invoice, or null for every invoice of the
  // linked component's list in order. Errors are EVexaNFeException; nothing is shown
  // here. Here each raises "<operation> não implementado em: <NomeClasse()>".
  virtual void Imprimir(const TNFe* nfe);
  virtual void ImprimirCancelado(const TNFe* nfe);
  virtual void ImprimirResumido(const TNFe* nfe);
  virtual void ImprimirDANFEPDF(const TNFe* nfe);
  virtual void ImprimirDANFEResumidoPDF(const TNFe* nfe);
  virtual void ImprimirEVENTO(const TNFe* nfe);
  virtual void ImprimirEVENTOPDF(const TNFe* nfe);
  virtual void ImprimirINUTILIZACAO(const TNFe* nfe);
  virtual void ImprimirINUTILIZACAOPDF(const TNFe* nfe);

  // The name error messages give this printer's class.
  virtual std::string NomeClasse() const { return "TVexaNFeDANFEClass"; }

  // The layout this printer produces; a new invoice takes it as its tpImp.
  virtual TvxTipoImpressao TipoDANFE() const { return FTipoDANFE; }
  virtual void DefinirTipoDANFE(TvxTipoImpressao tipo) { FTipoDANFE = tipo; }

  TVexaNFe* VexaNFe() const { return FVexaNFe; }
  // Links this printer to vexa (null unlinks). The same value again does nothing;
  // otherwise the old component loses its DANFE when it still pointed here, and the
  // new one's DANFE becomes this printer (its own old printer is unlinked).
  void DefinirVexaNFe(TVexaNFe* vexa);

  // Settings shared by every layout, with their defaults. Each print reads them at the
  // moment it is asked, so a change affects only the prints that follow.
  // Those that change nothing in what this program prints are listed in
  // danfe/componente/configuracoes_sem_efeito.h.
  std::string Logo;  // the issuer's logo: a file name or the picture's own bytes
  std::string Sistema;  // footer: who produced the DANFE
  std::string Usuario;
  bool UsarSeparadorPathPDF = false;
  std::string Impressora;  // printer name; empty means the current printer
  std::string NomeDocumento;
  bool MostrarPreview = true;
  bool MostrarStatus = true;
  int NumCopias = 1;
  std::string Fax;
  std::string Site;
  std::string Email;
  bool ImprimeNomeFantasia = false;
  bool ImprimirDescPorc = false;
  bool ImprimirTotalLiquido = true;
  std::string ProtocoloNFe;  // replaces the protocol read from the invoice when set
  int LarguraBobina = 302;
  // Page margins in centimetres.
  double MargemInferior = 0.8;
  double MargemSuperior = 0.8;
  double MargemEsquerda = 0.6;
  double MargemDireita = 0.51;
  TCasasDecimais CasasDecimais;
  bool ExibirResumoCanhoto = false;
  std::string ExibirResumoCanhoto_Texto;
  bool FormularioContinuo = false;  // pre-printed paper: fixed captions and frames hidden
  bool ExpandirLogoMarca = false;
  int TamanhoFonte_DemaisCampos = 8;
  int ProdutosPorPagina = 0;
  bool ImprimirDetalhamentoEspecifico = true;
  bool NFeCancelada = false;
  bool ImprimirItens = true;
  cur vTroco;
  bool ViaConsumidor = true;
  int TamanhoLogoHeight = 0;
  int TamanhoLogoWidth = 0;
  int RecuoEndereco = 0;
  int RecuoEmpresa = 0;
  bool LogoemCima = false;
  int TamanhoFonteEndereco = 0;
  int RecuoLogo = 0;
  bool ImprimirTributos = true;
  bool TributosSeparadamente = false;
  cur vTribFed;
  cur vTribEst;
  cur vTribMun;
  std::string FonteTributos;
  std::string ChaveTributos;
  TPosRecibo PosCanhoto = TPosRecibo::prCabecalho;
  bool ImprimeEmUmaLinha = true;
  bool ImprimeDescAcrescItem = true;
  bool UsaCodigoEanImpressao = false;
  bool QRCodeLateral = false;
  bool ImprimeLogoLateral = false;

 protected:
  // Raises EVexaNFeException "<operacao> não implementado em: <NomeClasse()>".
  [[noreturn]] void NaoImplementado(const char* operacao) const;

 private:
  friend class TVexaNFe;  // keeps its side of the link without calling back
  TVexaNFe* FVexaNFe = nullptr;
  TvxTipoImpressao FTipoDANFE = TvxTipoImpressao::tiSemGeracao;
};

}  // namespace nfe
