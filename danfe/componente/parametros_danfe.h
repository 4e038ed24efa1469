// The fixed list of settings the component hands a layout with each invoice: the
// values of its properties at the moment of the call, in the order the layouts have
// always received them. The layout keeps its own copy, so a change to the component
// while a batch is printing reaches only the invoices handed over after it.
#pragma once

#include <QColor>
#include <string>

#include "danfe/componente/conjuntos_detalhes_item.h"
#include "danfe/componente/fonte.h"
#include "nfe/notas/danfe_interface.h"

namespace danfe {

struct ParametrosDANFE {
  std::string Logo;
  std::string MarcadAgua;
  int LarguraCodProd = 0;
  std::string Email;
  bool ExibirResumoCanhoto = false;
  std::string Fax;
  int NumCopias = 0;
  std::string Sistema;
  std::string Site;
  std::string Usuario;
  nfe::TPosRecibo PosCanhoto = nfe::TPosRecibo::prCabecalho;
  bool FormularioContinuo = false;
  bool ExpandirLogoMarca = false;
  bool MostrarPreview = false;  // always off when writing a PDF
  bool MostrarStatus = false;
  TNomeFonte FonteNome = TNomeFonte::nfTimesNewRoman;
  bool FonteNegrito = false;
  double MargemSuperior = 0;
  double MargemInferior = 0;
  double MargemEsquerda = 0;
  double MargemDireita = 0;
  int CasasDecimais_qCom = 0;
  int CasasDecimais_vUnCom = 0;
  int ProdutosPorPagina = 0;
  std::string Impressora;
  int FonteTamanhoFonte_RazaoSocial = 0;
  bool ExibirEAN = false;
  std::string ProtocoloNFe;
  std::string ExibirResumoCanhoto_Texto;
  bool NFeCancelada = false;
  bool ImprimirDetalhamentoEspecifico = false;
  bool ImprimirDescPorc = false;
  bool ImprimeNomeFantasia = false;
  bool ImprimirTotalLiquido = false;
  TDetVeiculos DetVeiculos;
  TDetMedicamentos DetMedicamentos;
  TDetArmamentos DetArmamentos;
  TDetCombustiveis DetCombustiveis;
  bool QuebraLinhaEmDetalhamentoEspecifico = false;
  nfe::TDetFormato CasasDecimaisFormato = nfe::TDetFormato::tdetInteger;
  std::string CasasDecimais_Mask_qCom;
  std::string CasasDecimais_Mask_vUnCom;
  bool ExibeCampoFatura = false;
  bool MostraDadosISSQN = false;
  int AltLinhaComun = 0;
  int EspacoEntreProdutos = 0;
  bool AlternaCoresProdutos = false;
  QColor CorDestaqueProdutos;
  bool ImprimirDadosDocReferenciados = false;
  int TamanhoLogoHeight = 0;
  int TamanhoLogoWidth = 0;
  int RecuoEndereco = 0;
  int RecuoEmpresa = 0;
  bool LogoemCima = false;
  int TamanhoFonteEndereco = 0;
  int RecuoLogo = 0;

  friend bool operator==(const ParametrosDANFE&, const ParametrosDANFE&) = default;
};

}  // namespace danfe
