/*
 * Carries the DANFE settings to the layout registered for the chosen print type, which does the
 * printing or writes the PDF. Imprimir and ImprimirDANFEPDF both look up the layout first, clear
 * the warnings of the previous run, and then take either the one invoice given or all those of the
 * associated TVexaNFe. The layout receives the settings as a ParametrosDANFE copy, made anew for
 * each invoice.
 */
#include "danfe/componente/componente_danfe.h"

#include "danfe/componente/caminho_pdf.h"
#include "danfe/componente/layout_danfe.h"
#include "danfe/componente/registro_layouts.h"
#include "nfe/base/erros.h"
#include "nfe/base/texto.h"
#include "nfe/modelo/modelo.h"
#include "nfe/notas/componente_nfe.h"

namespace danfe {

using nfe::TvxTipoImpressao;

TVexaNFeDANFeRL::TVexaNFeDANFeRL() {
  DefinirTipoDANFE(TvxTipoImpressao::tiRetrato);
  MargemInferior = 0.7;
  MargemSuperior = 0.7;
  MargemEsquerda = 0.7;
  MargemDireita = 0.7;
  CasasDecimais.Definir_qCom(4);
  CasasDecimais.Definir_vUnCom(4);
}

// Portrait turns the EAN off, and a later change to another type does not bring it back.
void TVexaNFeDANFeRL::DefinirTipoDANFE(TvxTipoImpressao tipo) {
  TVexaNFeDANFEClass::DefinirTipoDANFE(tipo);
  if (tipo == TvxTipoImpressao::tiRetrato) FExibirEAN = false;
}

void TVexaNFeDANFeRL::DefinirExibirEAN(bool exibir) {
  // The type must be set before the EAN: a request made while the type is portrait is dropped, not
  // remembered.
  FExibirEAN = exibir && TipoDANFE() != TvxTipoImpressao::tiRetrato;
}

void TVexaNFeDANFeRL::DefinirPathPDF(std::string_view pasta) { FPathPDF = ComBarraFinal(pasta); }

std::string TVexaNFeDANFeRL::PathPDF() const {
  std::string pasta(nfe::Aparar(FPathPDF));
  // PastaDoPrograma already ends in a separator, so "/opt/app/" gives "/opt/app/pdf", and
  // ComBarraFinal closes it as "/opt/app/pdf/".
  if (pasta.empty()) pasta = PastaDoPrograma() + "pdf";
  return ComBarraFinal(pasta);
}

const LayoutDANFE& TVexaNFeDANFeRL::Layout() const {
  // The lookup gives null when no layout serves the type, and the exception here spares the
  // callers from testing for it.
  const LayoutDANFE* layout = LayoutDANFEPara(TipoDANFE());
  if (layout == nullptr) {
    throw nfe::EVexaNFeException("Nenhum layout de DANFE disponível para imprimir em: " +
                                 NomeClasse());
  }
  return *layout;
}

void TVexaNFeDANFeRL::ConferirVexaNFe() const {
  if (VexaNFe() == nullptr) {
    throw nfe::EVexaNFeException("Componente NF-e não associado ao DANFE: " + NomeClasse());
  }
}

// A null nfe means every invoice of the component. All of them share one formularios, and the flag
// passed with each is true just for the last, so the layout can tell where the run ends. With no
// invoices the layout is not called.
void TVexaNFeDANFeRL::Imprimir(const nfe::TNFe* nfe) {
  const LayoutDANFE& layout = Layout();
  FAvisos.clear();
  FormulariosDANFE formularios;
  if (nfe != nullptr) {
    layout.ImprimirRelatorio(*this, *nfe, Parametros(), true, formularios);
    return;
  }
  ConferirVexaNFe();
  const nfe::TNotasFiscais& notas = VexaNFe()->Notas;
  for (int i = 0; i < notas.Count(); ++i) {
    layout.ImprimirRelatorio(*this, notas.Items(i).NFe, Parametros(), i == notas.Count() - 1,
                             formularios);
  }
}

void TVexaNFeDANFeRL::ImprimirCancelado(const nfe::TNFe* nfe) {
  // Set before the call because Imprimir copies the flag into the parameters.
  NFeCancelada = true;
  Imprimir(nfe);
}

void TVexaNFeDANFeRL::ImprimirDANFEPDF(const nfe::TNFe* nfe) {
  const LayoutDANFE& layout = Layout();
  FAvisos.clear();
  const auto salvar = [&](const nfe::TNFe& nota) {
    // FArquivoPDF is replaced for each invoice, so after a run it holds the path of the last one.
    // NomeArquivoPDF raises on an ID unfit for a file name, which stops the run and leaves the
    // files already written.
    FArquivoPDF = PathPDF() + NomeArquivoPDF(nota.infNFe.ID);
    ParametrosDANFE parametros = Parametros();
    // Turned off in the copy only, so the component's own MostrarPreview still holds for a later
    // Imprimir.
    parametros.MostrarPreview = false;
    layout.SalvarPDF(*this, nota, parametros, FArquivoPDF);
  };
  if (nfe != nullptr) {
    salvar(*nfe);
    return;
  }
  ConferirVexaNFe();
  const nfe::TNotasFiscais& notas = VexaNFe()->Notas;
  for (int i = 0; i < notas.Count(); ++i) salvar(notas.Items(i).NFe);
}

// A setting reaches the layout's parameters only through this list, so a new one needs its line
// here.
ParametrosDANFE TVexaNFeDANFeRL::Parametros() const {
  ParametrosDANFE p;
  p.Logo = Logo;
  p.MarcadAgua = MarcadAgua;
  p.LarguraCodProd = LarguraCodProd;
  p.Email = Email;
  p.ExibirResumoCanhoto = ExibirResumoCanhoto;
  p.Fax = Fax;
  p.NumCopias = NumCopias;
  p.Sistema = Sistema;
  p.Site = Site;
  p.Usuario = Usuario;
  p.PosCanhoto = PosCanhoto;
  p.FormularioContinuo = FormularioContinuo;
  p.ExpandirLogoMarca = ExpandirLogoMarca;
  p.MostrarPreview = MostrarPreview;
  p.MostrarStatus = MostrarStatus;
  p.FonteNome = Fonte.Nome;
  p.FonteNegrito = Fonte.Negrito;
  p.MargemSuperior = MargemSuperior;
  p.MargemInferior = MargemInferior;
  p.MargemEsquerda = MargemEsquerda;
  p.MargemDireita = MargemDireita;
  p.CasasDecimais_qCom = CasasDecimais._qCom();
  p.CasasDecimais_vUnCom = CasasDecimais._vUnCom();
  p.ProdutosPorPagina = ProdutosPorPagina;
  p.Impressora = Impressora;
  p.FonteTamanhoFonte_RazaoSocial = Fonte.TamanhoFonte_RazaoSocial;
  // The decimal places and the EAN are read through their accessors, while most settings are plain
  // fields.
  p.ExibirEAN = ExibirEAN();
  p.ProtocoloNFe = ProtocoloNFe;
  p.ExibirResumoCanhoto_Texto = ExibirResumoCanhoto_Texto;
  p.NFeCancelada = NFeCancelada;
  p.ImprimirDetalhamentoEspecifico = ImprimirDetalhamentoEspecifico;
  p.ImprimirDescPorc = ImprimirDescPorc;
  p.ImprimeNomeFantasia = ImprimeNomeFantasia;
  p.ImprimirTotalLiquido = ImprimirTotalLiquido;
  p.DetVeiculos = DetVeiculos;
  p.DetMedicamentos = DetMedicamentos;
  p.DetArmamentos = DetArmamentos;
  p.DetCombustiveis = DetCombustiveis;
  p.QuebraLinhaEmDetalhamentoEspecifico = QuebraLinhaEmDetalhamentoEspecifico;
  p.CasasDecimaisFormato = CasasDecimais.Formato;
  p.CasasDecimais_Mask_qCom = CasasDecimais.Mask_qCom;
  p.CasasDecimais_Mask_vUnCom = CasasDecimais.Mask_vUnCom;
  p.ExibeCampoFatura = ExibeCampoFatura;
  p.MostraDadosISSQN = MostraDadosISSQN;
  p.AltLinhaComun = AltLinhaComun;
  p.EspacoEntreProdutos = EspacoEntreProdutos;
  p.AlternaCoresProdutos = AlternaCoresProdutos;
  p.CorDestaqueProdutos = CorDestaqueProdutos;
  p.ImprimirDadosDocReferenciados = ImprimirDadosDocReferenciados;
  p.TamanhoLogoHeight = TamanhoLogoHeight;
  p.TamanhoLogoWidth = TamanhoLogoWidth;
  p.RecuoEndereco = RecuoEndereco;
  p.RecuoEmpresa = RecuoEmpresa;
  p.LogoemCima = LogoemCima;
  p.TamanhoFonteEndereco = TamanhoFonteEndereco;
  p.RecuoLogo = RecuoLogo;
  return p;
}

}  // namespace danfe
