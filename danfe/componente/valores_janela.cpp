/*
 * Overwrites the component's settings with one fixed set, so calling it again discards changes
 * made to those settings in between. Settings it does not name keep whatever value they had.
 */
#include "danfe/componente/valores_janela.h"

#include "danfe/componente/componente_danfe.h"

namespace danfe {

void AplicarValoresDaJanela(TVexaNFeDANFeRL& danfe) {
  danfe.Sistema = kSistemaQueltra;
  danfe.Site = kSiteQueltra;
  danfe.MostrarPreview = true;
  danfe.MostrarStatus = true;
  danfe.DefinirTipoDANFE(nfe::TvxTipoImpressao::tiRetrato);
  danfe.NumCopias = 1;
  danfe.ImprimeNomeFantasia = false;
  danfe.ImprimirDescPorc = false;
  danfe.ImprimirTotalLiquido = true;
  danfe.MargemInferior = 0.7;
  danfe.MargemSuperior = 0.7;
  danfe.MargemEsquerda = 0.7;
  danfe.MargemDireita = 0.7;
  // With this format quantities and unit values use the two counts of 4 below; FormatarQuantidade
  // and FormatarValorUnitario read the masks only under tdetMascara.
  danfe.CasasDecimais.Formato = nfe::TDetFormato::tdetInteger;
  danfe.CasasDecimais.Definir_qCom(4);
  danfe.CasasDecimais.Definir_vUnCom(4);
  danfe.CasasDecimais.Mask_qCom = ",0.00";
  danfe.CasasDecimais.Mask_vUnCom = ",0.00";
  danfe.ExibirResumoCanhoto = false;
  danfe.FormularioContinuo = false;
  danfe.TamanhoFonte_DemaisCampos = 8;
  danfe.ProdutosPorPagina = 0;
  danfe.ImprimirDetalhamentoEspecifico = true;
  // ImprimirCancelado leaves this flag set, so applying the values again also ends the cancelled
  // state.
  danfe.NFeCancelada = false;
  danfe.ImprimirItens = true;
  danfe.ViaConsumidor = true;
  danfe.TamanhoLogoHeight = 0;
  danfe.TamanhoLogoWidth = 0;
  danfe.RecuoEndereco = 0;
  danfe.RecuoEmpresa = 0;
  danfe.LogoemCima = false;
  danfe.TamanhoFonteEndereco = 0;
  danfe.RecuoLogo = 0;
  danfe.LarguraCodProd = 54;
  danfe.DefinirExibirEAN(false);
  danfe.QuebraLinhaEmDetalhamentoEspecifico = true;
  // Turned on here although the component's own default is off, as is ExibirBandInforAdicProduto
  // below.
  danfe.ExibeCampoFatura = true;
  danfe.ImprimirUnQtVlComercial = TImprimirUnidQtdeValor::iuComercial;
  danfe.ExibirBandInforAdicProduto = true;
  danfe.ImprimirDadosDocReferenciados = true;
}

}  // namespace danfe
