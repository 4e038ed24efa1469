// The DANFE component the program prints with. It adds the portrait layout's own
// settings to the shared ones and prints by handing each invoice, with a copy of the
// settings, to the layout registered for its TipoDANFE: a request for many invoices
// becomes one preview or print job, or one PDF file per invoice.
#pragma once

#include <QColor>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "danfe/componente/conjuntos_detalhes_item.h"
#include "danfe/componente/fonte.h"
#include "danfe/componente/parametros_danfe.h"
#include "nfe/notas/danfe_interface.h"

namespace nfe {
class TNFe;
}

namespace danfe {

class LayoutDANFE;

// Which unit, quantity and unit value an item line shows.
enum class TImprimirUnidQtdeValor { iuComercial, iuTributavel, iuComercialETributavel };

class TVexaNFeDANFeRL : public nfe::TVexaNFeDANFEClass {
 public:
  TVexaNFeDANFeRL();

  std::string NomeClasse() const override { return "TVexaNFeDANFeRL"; }

  // Prints nfe, or every invoice of the linked component's list (null), as one job.
  // An empty list prints nothing. Raises EVexaNFeException when no layout is
  // registered, or when every invoice is asked for and no NF-e component is linked.
  void Imprimir(const nfe::TNFe* nfe) override;
  // Sets NFeCancelada, which stays set, then Imprimir.
  void ImprimirCancelado(const nfe::TNFe* nfe) override;
  // Writes one PDF file per invoice: PathPDF() + NomeArquivoPDF(its ID). ArquivoPDF()
  // names the last file asked for.
  void ImprimirDANFEPDF(const nfe::TNFe* nfe) override;

  // Storing tiRetrato also clears ExibirEAN, which the portrait layout cannot show.
  void DefinirTipoDANFE(nfe::TvxTipoImpressao tipo) override;
  bool ExibirEAN() const { return FExibirEAN; }
  // Stores false while TipoDANFE is tiRetrato.
  virtual void DefinirExibirEAN(bool exibir);

  // The stored folder as written (trimmed, with a trailing separator when not empty).
  const std::string& PathPDFArmazenado() const { return FPathPDF; }
  void DefinirPathPDF(std::string_view pasta);
  // The folder PDF files go to: the stored one, or the program's folder + "pdf", with
  // a trailing separator. UsarSeparadorPathPDF adds no sub-folders: the NF-e component
  // of this system keeps no file settings to take them from.
  std::string PathPDF() const;
  // The last PDF file ImprimirDANFEPDF asked a layout for; empty before.
  const std::string& ArquivoPDF() const { return FArquivoPDF; }

  // What the last Imprimir, ImprimirCancelado or ImprimirDANFEPDF changed from an
  // invoice to print it (a smaller font, a shortened text, a replaced character) or
  // left out (a logo that is no picture), with the invoice's key; cleared when one starts.
  struct AvisoDANFE {
    std::string chave;
    std::string texto;
  };
  const std::vector<AvisoDANFE>& Avisos() const { return FAvisos; }
  // Called by the layouts.
  void AnotarAviso(std::string chave, std::string texto) {
    FAvisos.push_back(AvisoDANFE{std::move(chave), std::move(texto)});
  }

  // The settings a layout receives now, in their fixed order.
  ParametrosDANFE Parametros() const;

  // Formatting the layouts call while they fill a form.
  // A quantity with its decimals (from CasasDecimais), or, when it is whole and
  // forcar is off, as a plain integer.
  std::string FormatarQuantidade(double valor, bool forcar) const;
  // A unit value, always with the decimals of CasasDecimais.
  std::string FormatarValorUnitario(double valor) const;
  // The EAN when UsaCodigoEanImpressao is set and the EAN is a real one (not blank,
  // not "SEM GTIN"); otherwise the product code. Both trimmed.
  std::string CodigoImpresso(std::string_view ean, std::string_view codigo) const;
  // The trade name when ImprimeNomeFantasia is set and it is not empty; else the name.
  std::string NomeImpresso(std::string_view nome, std::string_view fantasia) const;
  // The first value, and the second on a line of its own when it is above zero.
  std::string QuantidadesEmLinhas(double primeira, double segunda) const;
  std::string UnidadesEmLinhas(std::string_view primeira, std::string_view segunda) const;
  std::string ValoresUnitariosEmLinhas(double primeiro, double segundo) const;
  // "CFe-SAT Ref.:", "NFCe Ref.:" or "NFe Ref.:" by the model in the key's 21st and
  // 22nd characters.
  static std::string RotuloDocumentoReferenciado(std::string_view chave);
  // texto with "label(valor)" added when presente; a label already in the text is not
  // repeated, so several documents of one kind read "NFe Ref.:(a), (b)".
  static std::string JuntarReferencia(bool presente, std::string texto, std::string_view rotulo,
                                      std::string_view valor);
  // Every referenced document of nfe, then sufixo; empty unless incluir is set and the
  // invoice references something.
  static std::string TextoDocumentosReferenciados(const nfe::TNFe& nfe, bool incluir,
                                                  std::string_view sufixo);

  // Settings of the portrait layout, with their defaults.
  std::string MarcadAgua;  // file name of the watermark picture
  int LarguraCodProd = 54;
  TFonte Fonte;
  TDetVeiculos DetVeiculos{TDetVeiculo::dv_chassi, TDetVeiculo::dv_xCor, TDetVeiculo::dv_nSerie,
                           TDetVeiculo::dv_tpComb, TDetVeiculo::dv_nMotor, TDetVeiculo::dv_anoMod,
                           TDetVeiculo::dv_anoFab};
  TDetMedicamentos DetMedicamentos{TDetMedicamento::dm_nLote, TDetMedicamento::dm_qLote,
                                   TDetMedicamento::dm_dFab, TDetMedicamento::dm_dVal,
                                   TDetMedicamento::dm_vPMC};
  TDetArmamentos DetArmamentos{TDetArmamento::da_tpArma, TDetArmamento::da_nSerie,
                               TDetArmamento::da_nCano, TDetArmamento::da_descr};
  TDetCombustiveis DetCombustiveis{
      TDetCombustivel::dc_cProdANP, TDetCombustivel::dc_CODIF,    TDetCombustivel::dc_qTemp,
      TDetCombustivel::dc_UFCons,   TDetCombustivel::dc_CIDE,     TDetCombustivel::dc_qBCProd,
      TDetCombustivel::dc_vAliqProd, TDetCombustivel::dc_vCIDE};
  bool QuebraLinhaEmDetalhamentoEspecifico = true;
  bool ExibeCampoFatura = false;
  bool MostraDadosISSQN = false;
  int AltLinhaComun = 30;
  int EspacoEntreProdutos = 7;
  bool AlternaCoresProdutos = false;
  QColor CorDestaqueProdutos{Qt::white};
  TImprimirUnidQtdeValor ImprimirUnQtVlComercial = TImprimirUnidQtdeValor::iuComercial;
  bool ExibirBandInforAdicProduto = false;
  bool ImprimirDadosDocReferenciados = true;

 private:
  // The layout for TipoDANFE; raises EVexaNFeException when none is registered.
  const LayoutDANFE& Layout() const;
  // Raises EVexaNFeException when no NF-e component is linked.
  void ConferirVexaNFe() const;

  bool FExibirEAN = false;
  std::string FPathPDF;
  std::string FArquivoPDF;
  std::vector<AvisoDANFE> FAvisos;
};

}  // namespace danfe
