/*
 * Checks the settings of the DANFE component and how its print calls drive a layout. Most tests
 * use a fixture that registers a recording layout for portrait and links the component to an NF-e
 * component. Printing with a null pointer takes each invoice of the linked list; a given pointer
 * prints just that one. The tests then inspect the recorded calls: which invoice came, in what
 * order, with which settings, form list and PDF path, and whether the forms were freed.
 */
#include "danfe/componente/componente_danfe.h"

#include <gtest/gtest.h>

#include <string>

#include "danfe/componente/caminho_pdf.h"
#include "danfe/componente/layout_falso.h"
#include "nfe/base/erros.h"
#include "nfe/modelo/modelo.h"
#include "nfe/notas/componente_nfe.h"

namespace danfe {
namespace {

using nfe::TvxTipoImpressao;

// Pins the values a new component starts with, so that a changed default, which would alter
// printed pages without any error, shows up here.
TEST(TVexaNFeDANFeRL, PortraitSettingsStartAtTheirDefaults) {
  TVexaNFeDANFeRL danfe;
  EXPECT_EQ(danfe.NomeClasse(), "TVexaNFeDANFeRL");
  EXPECT_EQ(danfe.TipoDANFE(), TvxTipoImpressao::tiRetrato);
  EXPECT_DOUBLE_EQ(danfe.MargemInferior, 0.7);
  EXPECT_DOUBLE_EQ(danfe.MargemSuperior, 0.7);
  EXPECT_DOUBLE_EQ(danfe.MargemEsquerda, 0.7);
  EXPECT_DOUBLE_EQ(danfe.MargemDireita, 0.7);
  EXPECT_EQ(danfe.CasasDecimais._qCom(), 4);
  EXPECT_EQ(danfe.CasasDecimais._vUnCom(), 4);
  EXPECT_EQ(danfe.LarguraCodProd, 54);
  EXPECT_EQ(danfe.Fonte.Nome, TNomeFonte::nfTimesNewRoman);
  EXPECT_FALSE(danfe.Fonte.Negrito);
  EXPECT_EQ(danfe.Fonte.TamanhoFonte_RazaoSocial, 8);
  EXPECT_FALSE(danfe.ExibirEAN());
  // The set is a bit mask: 26378 is 0x670A, which has bits 1, 3, 8, 9, 10, 13 and 14 set, so seven
  // members are on from the start.
  EXPECT_EQ(danfe.DetVeiculos.Bits(), 26378u);
  // This and the two masks below switch on the lowest five, four and eight members of their sets.
  EXPECT_EQ(danfe.DetMedicamentos.Bits(), 0x1Fu);
  EXPECT_EQ(danfe.DetArmamentos.Bits(), 0x0Fu);
  EXPECT_EQ(danfe.DetCombustiveis.Bits(), 0xFFu);
  EXPECT_TRUE(danfe.QuebraLinhaEmDetalhamentoEspecifico);
  EXPECT_FALSE(danfe.ExibeCampoFatura);
  EXPECT_FALSE(danfe.MostraDadosISSQN);
  EXPECT_EQ(danfe.AltLinhaComun, 30);
  EXPECT_EQ(danfe.EspacoEntreProdutos, 7);
  EXPECT_FALSE(danfe.AlternaCoresProdutos);
  EXPECT_EQ(danfe.CorDestaqueProdutos, QColor(Qt::white));
  EXPECT_EQ(danfe.ImprimirUnQtVlComercial, TImprimirUnidQtdeValor::iuComercial);
  EXPECT_FALSE(danfe.ExibirBandInforAdicProduto);
  EXPECT_TRUE(danfe.ImprimirDadosDocReferenciados);
  // This is the folder as stored. PathPDF() is what replaces an empty one with the pdf folder
  // beside the program.
  EXPECT_TRUE(danfe.PathPDFArmazenado().empty());
  EXPECT_TRUE(danfe.ArquivoPDF().empty());
}

// The flag depends on the current type, so order matters: a caller must choose the type first and
// set the EAN afterwards, because under portrait the setter has no effect.
TEST(TVexaNFeDANFeRL, ThePortraitLayoutNeverShowsTheEAN) {
  TVexaNFeDANFeRL danfe;
  danfe.DefinirExibirEAN(true);
  EXPECT_FALSE(danfe.ExibirEAN());
  danfe.DefinirTipoDANFE(TvxTipoImpressao::tiPaisagem);
  danfe.DefinirExibirEAN(true);
  EXPECT_TRUE(danfe.ExibirEAN());
  danfe.DefinirTipoDANFE(TvxTipoImpressao::tiRetrato);  // switching back clears it
  EXPECT_FALSE(danfe.ExibirEAN());
}

TEST(TVexaNFeDANFeRL, SetMembersAreBitsInMemberOrder) {
  TDetVeiculos veiculos;
  veiculos.Incluir(TDetVeiculo::dv_tpOp);
  veiculos.Incluir(TDetVeiculo::dv_tpRest);
  // dv_tpOp is member 0 and dv_tpRest member 23, which gives 1 + 8388608 = 8388609. Reordering the
  // enumerators would change the meaning of stored masks.
  EXPECT_EQ(veiculos.Bits(), 1u | (1u << 23));
  EXPECT_TRUE(veiculos.Contem(TDetVeiculo::dv_tpRest));
  veiculos.Excluir(TDetVeiculo::dv_tpOp);
  EXPECT_FALSE(veiculos.Contem(TDetVeiculo::dv_tpOp));
  // 0x80 is bit 7 alone, the place of dc_vCIDE.
  EXPECT_EQ(TDetCombustiveis::DeBits(0x80).Contem(TDetCombustivel::dc_vCIDE), true);
}

// ---------------------------------------------------------------- printing

// A component linked to an NF-e component holding `quantas` invoices, printing with
// a layout that records what it is handed.
class Impressao : public ::testing::Test {
 protected:
  // The running number ends each Id, so the invoices, and the PDF names made from them, differ
  // from one another.
  void Notas(int quantas) {
    for (int i = 1; i <= quantas; ++i) {
      vexa.Notas.Add().NFe.infNFe.ID = "NFe3518031122233300018155001000001234100000" + std::to_string(i);
    }
  }

  // The order of these members matters: registro is given the address of retrato, and members are
  // destroyed in reverse, so the layout outlives its registration. In the same way vexa outlives
  // the component linked to it.
  LayoutFalso retrato;
  RegistroTemporario registro{TvxTipoImpressao::tiRetrato, &retrato};
  nfe::TVexaNFe vexa;
  TVexaNFeDANFeRL danfe;
  void SetUp() override { danfe.DefinirVexaNFe(&vexa); }
};

// A given invoice reaches the layout by its own address, not as a copy, and is flagged as the last
// because nothing follows it in the job.
TEST_F(Impressao, OneInvoiceIsItsOwnLastInvoice) {
  nfe::TNFe nota;
  danfe.Imprimir(&nota);
  ASSERT_EQ(retrato.chamadas.size(), 1u);
  EXPECT_EQ(retrato.chamadas[0].nfe, &nota);
  EXPECT_EQ(retrato.chamadas[0].dono, &danfe);
  EXPECT_TRUE(retrato.chamadas[0].ultimaNota);
  EXPECT_EQ(retrato.chamadas[0].parametros, danfe.Parametros());
  // No form is still alive once the call has returned.
  EXPECT_EQ(retrato.vivos, 0);
}

TEST_F(Impressao, TheWholeListIsOneBatchInListOrder) {
  Notas(3);
  danfe.Imprimir(nullptr);
  ASSERT_EQ(retrato.chamadas.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The address shows that the layout gets the invoice held in the list. The last-invoice flag
    // is true only for index 2, and the forms already kept count 0, 1, 2.
    const Chamada& chamada = retrato.chamadas[i];
    EXPECT_EQ(chamada.nfe, &vexa.Notas.Items(static_cast<int>(i)).NFe) << i;
    EXPECT_EQ(chamada.ultimaNota, i == 2) << i;
    EXPECT_EQ(chamada.formularios, retrato.chamadas[0].formularios) << i;  // one shared list
    EXPECT_EQ(chamada.formulariosAntes, i) << i;  // earlier forms kept for the job
  }
  // The forms pile up during the batch and are freed together with the job, so none is left
  // afterwards.
  EXPECT_EQ(retrato.vivos, 0);
}

TEST_F(Impressao, AnEmptyListPrintsNothing) {
  // An empty linked list is a normal case and returns quietly, unlike the missing link tested
  // next.
  EXPECT_NO_THROW(danfe.Imprimir(nullptr));
  EXPECT_TRUE(retrato.chamadas.empty());
}

TEST_F(Impressao, EveryInvoiceWithoutALinkedComponentIsAnError) {
  // Undoes the link made in SetUp. A null invoice means the whole linked list, so without a link
  // there is nothing to take the invoices from, whether for printing or for PDF.
  danfe.DefinirVexaNFe(nullptr);
  EXPECT_THROW(danfe.Imprimir(nullptr), nfe::EVexaNFeException);
  EXPECT_THROW(danfe.ImprimirDANFEPDF(nullptr), nfe::EVexaNFeException);
  EXPECT_TRUE(retrato.chamadas.empty());
  nfe::TNFe nota;  // a given invoice needs no link
  danfe.Imprimir(&nota);
  EXPECT_EQ(retrato.chamadas.size(), 1u);
}

TEST_F(Impressao, NoRegisteredLayoutIsAnError) {
  // Registers a null layout over the fixture's one for the length of this test. One invoice is
  // added because an empty list would print nothing and so need no layout.
  RegistroTemporario nenhum(TvxTipoImpressao::tiRetrato, nullptr);
  Notas(1);
  EXPECT_THROW(danfe.Imprimir(nullptr), nfe::EVexaNFeException);
}

TEST_F(Impressao, ALayoutErrorReachesTheCallerWithEveryFormFreed) {
  Notas(3);
  // The second of three calls fails. It is still recorded, which makes two calls, and the third
  // invoice is not tried. The form kept from the first call must be freed as the exception passes.
  retrato.falharNaChamada = 2;
  EXPECT_THROW(danfe.Imprimir(nullptr), nfe::EVexaNFeException);
  EXPECT_EQ(retrato.chamadas.size(), 2u);
  EXPECT_EQ(retrato.vivos, 0);
}

TEST_F(Impressao, PrintingCancelledLeavesTheFlagSet) {
  nfe::TNFe nota;
  danfe.ImprimirCancelado(&nota);
  ASSERT_EQ(retrato.chamadas.size(), 1u);
  EXPECT_TRUE(retrato.chamadas[0].parametros.NFeCancelada);
  // The flag is set on the component itself and not just on the settings handed over, so a later
  // print from the same component carries it too until the caller clears it.
  EXPECT_TRUE(danfe.NFeCancelada);
}

// Guards the copying from the component's fields to the flat settings given to a layout. Values of
// the same kind differ where they can, such as margins 1.1 to 1.4 and decimals 1 and 3, so that
// two swapped fields show. Flags that start true, such as QuebraLinhaEmDetalhamentoEspecifico, are
// set to false. A new setting needs a line in both halves.
TEST_F(Impressao, SettingsAreHandedOverInTheirPlaces) {
  danfe.Logo = "logo.png";
  danfe.MarcadAgua = "agua.png";
  danfe.LarguraCodProd = 60;
  danfe.Email = "a@b.c";
  danfe.ExibirResumoCanhoto = true;
  danfe.Fax = "1133334444";
  danfe.NumCopias = 3;
  danfe.Sistema = "sistema";
  danfe.Site = "site";
  danfe.Usuario = "usuario";
  danfe.PosCanhoto = nfe::TPosRecibo::prRodape;
  danfe.FormularioContinuo = true;
  danfe.ExpandirLogoMarca = true;
  danfe.MostrarPreview = false;
  danfe.MostrarStatus = false;
  danfe.Fonte = {TNomeFonte::nfArial, true, 12};
  danfe.MargemSuperior = 1.1;
  danfe.MargemInferior = 1.2;
  danfe.MargemEsquerda = 1.3;
  danfe.MargemDireita = 1.4;
  danfe.CasasDecimais.Definir_qCom(1);
  danfe.CasasDecimais.Definir_vUnCom(3);
  danfe.ProdutosPorPagina = 9;
  danfe.Impressora = "impressora";
  danfe.ProtocoloNFe = "protocolo";
  danfe.ExibirResumoCanhoto_Texto = "resumo";
  danfe.NFeCancelada = true;
  danfe.ImprimirDetalhamentoEspecifico = false;
  danfe.ImprimirDescPorc = true;
  danfe.ImprimeNomeFantasia = true;
  danfe.ImprimirTotalLiquido = false;
  danfe.DetVeiculos = {TDetVeiculo::dv_VIN};
  danfe.DetMedicamentos = {TDetMedicamento::dm_dVal};
  danfe.DetArmamentos = {TDetArmamento::da_descr};
  danfe.DetCombustiveis = {TDetCombustivel::dc_CIDE};
  danfe.QuebraLinhaEmDetalhamentoEspecifico = false;
  danfe.CasasDecimais.Formato = nfe::TDetFormato::tdetMascara;
  danfe.CasasDecimais.Mask_qCom = "0.0";
  danfe.CasasDecimais.Mask_vUnCom = "0.000";
  danfe.ExibeCampoFatura = true;
  danfe.MostraDadosISSQN = true;
  danfe.AltLinhaComun = 31;
  danfe.EspacoEntreProdutos = 8;
  danfe.AlternaCoresProdutos = true;
  danfe.CorDestaqueProdutos = QColor(Qt::yellow);
  danfe.ImprimirDadosDocReferenciados = false;
  danfe.TamanhoLogoHeight = 40;
  danfe.TamanhoLogoWidth = 50;
  danfe.RecuoEndereco = 2;
  danfe.RecuoEmpresa = 3;
  danfe.LogoemCima = true;
  danfe.TamanhoFonteEndereco = 6;
  danfe.RecuoLogo = 4;
  // The type has to change before the next line, since portrait would refuse the EAN. No layout is
  // registered for tiNFCe, so the portrait one still records the call.
  danfe.DefinirTipoDANFE(TvxTipoImpressao::tiNFCe);
  danfe.DefinirExibirEAN(true);

  nfe::TNFe nota;
  danfe.Imprimir(&nota);
  ASSERT_EQ(retrato.chamadas.size(), 1u);
  const ParametrosDANFE& p = retrato.chamadas[0].parametros;
  EXPECT_EQ(p.Logo, "logo.png");
  EXPECT_EQ(p.MarcadAgua, "agua.png");
  EXPECT_EQ(p.LarguraCodProd, 60);
  EXPECT_EQ(p.Email, "a@b.c");
  EXPECT_TRUE(p.ExibirResumoCanhoto);
  EXPECT_EQ(p.Fax, "1133334444");
  EXPECT_EQ(p.NumCopias, 3);
  EXPECT_EQ(p.Sistema, "sistema");
  EXPECT_EQ(p.Site, "site");
  EXPECT_EQ(p.Usuario, "usuario");
  EXPECT_EQ(p.PosCanhoto, nfe::TPosRecibo::prRodape);
  EXPECT_TRUE(p.FormularioContinuo);
  EXPECT_TRUE(p.ExpandirLogoMarca);
  EXPECT_FALSE(p.MostrarPreview);
  EXPECT_FALSE(p.MostrarStatus);
  // The nested Fonte becomes three flat fields: the name, the bold flag and, further down, the
  // size of 12.
  EXPECT_EQ(p.FonteNome, TNomeFonte::nfArial);
  EXPECT_TRUE(p.FonteNegrito);
  EXPECT_DOUBLE_EQ(p.MargemSuperior, 1.1);
  EXPECT_DOUBLE_EQ(p.MargemInferior, 1.2);
  EXPECT_DOUBLE_EQ(p.MargemEsquerda, 1.3);
  EXPECT_DOUBLE_EQ(p.MargemDireita, 1.4);
  EXPECT_EQ(p.CasasDecimais_qCom, 1);
  EXPECT_EQ(p.CasasDecimais_vUnCom, 3);
  EXPECT_EQ(p.ProdutosPorPagina, 9);
  EXPECT_EQ(p.Impressora, "impressora");
  EXPECT_EQ(p.FonteTamanhoFonte_RazaoSocial, 12);
  EXPECT_TRUE(p.ExibirEAN);
  EXPECT_EQ(p.ProtocoloNFe, "protocolo");
  EXPECT_EQ(p.ExibirResumoCanhoto_Texto, "resumo");
  EXPECT_TRUE(p.NFeCancelada);
  EXPECT_FALSE(p.ImprimirDetalhamentoEspecifico);
  EXPECT_TRUE(p.ImprimirDescPorc);
  EXPECT_TRUE(p.ImprimeNomeFantasia);
  EXPECT_FALSE(p.ImprimirTotalLiquido);
  // Each set was given a single member, so each mask has one bit, at the member's position: dv_VIN
  // is member 18, giving 262144.
  EXPECT_EQ(p.DetVeiculos.Bits(), 1u << 18);
  EXPECT_EQ(p.DetMedicamentos.Bits(), 1u << 3);
  EXPECT_EQ(p.DetArmamentos.Bits(), 1u << 3);
  EXPECT_EQ(p.DetCombustiveis.Bits(), 1u << 4);
  EXPECT_FALSE(p.QuebraLinhaEmDetalhamentoEspecifico);
  EXPECT_EQ(p.CasasDecimaisFormato, nfe::TDetFormato::tdetMascara);
  EXPECT_EQ(p.CasasDecimais_Mask_qCom, "0.0");
  EXPECT_EQ(p.CasasDecimais_Mask_vUnCom, "0.000");
  EXPECT_TRUE(p.ExibeCampoFatura);
  EXPECT_TRUE(p.MostraDadosISSQN);
  EXPECT_EQ(p.AltLinhaComun, 31);
  EXPECT_EQ(p.EspacoEntreProdutos, 8);
  EXPECT_TRUE(p.AlternaCoresProdutos);
  EXPECT_EQ(p.CorDestaqueProdutos, QColor(Qt::yellow));
  EXPECT_FALSE(p.ImprimirDadosDocReferenciados);
  EXPECT_EQ(p.TamanhoLogoHeight, 40);
  EXPECT_EQ(p.TamanhoLogoWidth, 50);
  EXPECT_EQ(p.RecuoEndereco, 2);
  EXPECT_EQ(p.RecuoEmpresa, 3);
  EXPECT_TRUE(p.LogoemCima);
  EXPECT_EQ(p.TamanhoFonteEndereco, 6);
  EXPECT_EQ(p.RecuoLogo, 4);
}

// Unlike a printed batch, which is one job, PDF output gives each invoice a file path of its own.
TEST_F(Impressao, EachInvoiceBecomesItsOwnPDFNamedByItsKey) {
  Notas(2);
  // The lower-case prefix shows that the file name drops it in any letter case.
  vexa.Notas.Items(1).NFe.infNFe.ID = "nfe35180311222333000181550010000012341000000009";
  // The folder is given without its final slash; the setter adds it, so the paths below are joined
  // correctly.
  danfe.DefinirPathPDF("/tmp/danfes");
  danfe.ImprimirDANFEPDF(nullptr);
  ASSERT_EQ(retrato.chamadas.size(), 2u);
  EXPECT_EQ(retrato.chamadas[0].nfe, &vexa.Notas.Items(0).NFe);
  EXPECT_EQ(retrato.chamadas[0].arquivoPDF,
            "/tmp/danfes/35180311222333000181550010000012341000001-nfe.pdf");
  EXPECT_EQ(retrato.chamadas[1].arquivoPDF,
            "/tmp/danfes/35180311222333000181550010000012341000000009-nfe.pdf");
  EXPECT_FALSE(retrato.chamadas[0].parametros.MostrarPreview);  // a PDF is never previewed
  // After a batch the component holds the path of the last PDF only. A caller that needs the
  // others must print the invoices one by one.
  EXPECT_EQ(danfe.ArquivoPDF(), retrato.chamadas[1].arquivoPDF);
}

// Runs the same test for each print type while only portrait has a layout, which proves the
// fallback to portrait both for printing and for PDF.
class PorTipo : public Impressao, public ::testing::WithParamInterface<TvxTipoImpressao> {};

TEST_P(PorTipo, PrintsWithThePortraitLayout) {
  danfe.DefinirTipoDANFE(GetParam());
  nfe::TNFe nota;
  danfe.Imprimir(&nota);
  danfe.ImprimirDANFEPDF(&nota);
  EXPECT_EQ(retrato.chamadas.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, PorTipo,
    ::testing::Values(TvxTipoImpressao::tiSemGeracao, TvxTipoImpressao::tiRetrato,
                      TvxTipoImpressao::tiPaisagem, TvxTipoImpressao::tiSimplificado,
                      TvxTipoImpressao::tiNFCe, TvxTipoImpressao::tiMsgEletronica,
                      TvxTipoImpressao::tiSimplificadoTipo2),
    [](const ::testing::TestParamInfo<TvxTipoImpressao>& tipo) {
      // Names each test after its enumerator. The name is looked up by the enumerator's number, so
      // the table has to follow the order of the enum.
      return std::string(nfe::NomesEnumerado<TvxTipoImpressao>::kNomes[static_cast<int>(tipo.param)]);
    });

TEST_F(Impressao, ARegisteredLandscapeLayoutTakesLandscapePrints) {
  LayoutFalso paisagem;
  // Declared after paisagem, so the registration ends before the layout is destroyed. With a
  // layout of its own, landscape no longer falls back to portrait.
  RegistroTemporario registroPaisagem(TvxTipoImpressao::tiPaisagem, &paisagem);
  danfe.DefinirTipoDANFE(TvxTipoImpressao::tiPaisagem);
  nfe::TNFe nota;
  danfe.Imprimir(&nota);
  EXPECT_EQ(paisagem.chamadas.size(), 1u);
  EXPECT_TRUE(retrato.chamadas.empty());
}

// Pairs an operation with its name. The member pointer lets one test body call each of them, since
// they share a signature, and the name serves both the expected message and the test's own name.
struct CasoOperacao {
  const char* nome;
  void (TVexaNFeDANFeRL::*operacao)(const nfe::TNFe*);
};

class NaoImplementada : public Impressao, public ::testing::WithParamInterface<CasoOperacao> {};

TEST_P(NaoImplementada, NamesTheOperationAndTheComponent) {
  nfe::TNFe nota;
  // A try block is used instead of EXPECT_THROW because the message is checked too; FAIL covers an
  // operation that returns without an error.
  try {
    (danfe.*GetParam().operacao)(&nota);
    FAIL() << "no error";
  } catch (const nfe::EVexaNFeException& e) {
    // The message joins the operation and the class name, as in "ImprimirEVENTO não implementado
    // em: TVexaNFeDANFeRL".
    EXPECT_EQ(std::string(e.what()),
              std::string(GetParam().nome) + " não implementado em: TVexaNFeDANFeRL");
  }
  // The error must come before any layout is called, so that an unsupported operation prints
  // nothing.
  EXPECT_TRUE(retrato.chamadas.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Operacoes, NaoImplementada,
    ::testing::Values(
        CasoOperacao{"ImprimirResumido", &TVexaNFeDANFeRL::ImprimirResumido},
        CasoOperacao{"ImprimirDANFEResumidoPDF", &TVexaNFeDANFeRL::ImprimirDANFEResumidoPDF},
        CasoOperacao{"ImprimirEVENTO", &TVexaNFeDANFeRL::ImprimirEVENTO},
        CasoOperacao{"ImprimirEVENTOPDF", &TVexaNFeDANFeRL::ImprimirEVENTOPDF},
        CasoOperacao{"ImprimirINUTILIZACAO", &TVexaNFeDANFeRL::ImprimirINUTILIZACAO},
        CasoOperacao{"ImprimirINUTILIZACAOPDF", &TVexaNFeDANFeRL::ImprimirINUTILIZACAOPDF}),
    [](const ::testing::TestParamInfo<CasoOperacao>& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace danfe
