/*
 * Pins what TVexaNFeDANFEClass, the base that concrete DANFE printers override, gives before
 * anything is configured or overridden. One test reads the settings of a new object, a table
 * drives the two decimal-place setters of TCasasDecimais with values around their limits, and
 * another table calls the printing operations and checks the error text. Each test builds its own
 * object, so no setting carries over and the tests can run in any order.
 */
#include "nfe/notas/danfe_interface.h"

#include <gtest/gtest.h>

#include <string>

#include "nfe/base/erros.h"

namespace nfe {
namespace {

TEST(TVexaNFeDANFEClass, SharedSettingsStartAtTheirDefaults) {
  TVexaNFeDANFEClass danfe;
  EXPECT_EQ(danfe.TipoDANFE(), TvxTipoImpressao::tiSemGeracao);
  EXPECT_TRUE(danfe.MostrarPreview);
  EXPECT_TRUE(danfe.MostrarStatus);
  EXPECT_EQ(danfe.NumCopias, 1);
  EXPECT_EQ(danfe.LarguraBobina, 302);
  EXPECT_DOUBLE_EQ(danfe.MargemInferior, 0.8);
  EXPECT_DOUBLE_EQ(danfe.MargemSuperior, 0.8);
  EXPECT_DOUBLE_EQ(danfe.MargemEsquerda, 0.6);
  EXPECT_DOUBLE_EQ(danfe.MargemDireita, 0.51);
  EXPECT_TRUE(danfe.ImprimirTotalLiquido);
  EXPECT_TRUE(danfe.ImprimirDetalhamentoEspecifico);
  EXPECT_TRUE(danfe.ImprimirItens);
  EXPECT_TRUE(danfe.ViaConsumidor);
  EXPECT_TRUE(danfe.ImprimirTributos);
  EXPECT_TRUE(danfe.ImprimeEmUmaLinha);
  EXPECT_TRUE(danfe.ImprimeDescAcrescItem);
  EXPECT_FALSE(danfe.UsaCodigoEanImpressao);
  EXPECT_FALSE(danfe.NFeCancelada);
  EXPECT_EQ(danfe.TamanhoFonte_DemaisCampos, 8);
  EXPECT_EQ(danfe.PosCanhoto, TPosRecibo::prCabecalho);
  EXPECT_EQ(danfe.vTroco, cur(0));
  EXPECT_EQ(danfe.CasasDecimais.Formato, TDetFormato::tdetInteger);
  // The count and the mask are separate members, so both are checked: two places go with the mask
  // ",0.00".
  EXPECT_EQ(danfe.CasasDecimais._qCom(), 2);
  EXPECT_EQ(danfe.CasasDecimais._vUnCom(), 2);
  EXPECT_EQ(danfe.CasasDecimais.Mask_qCom, ",0.00");
  EXPECT_EQ(danfe.CasasDecimais.Mask_vUnCom, ",0.00");
  EXPECT_EQ(danfe.VexaNFe(), nullptr);
}

struct CasoCasas {
  int valor;
  int qCom;    // what _qCom stores
  int vUnCom;  // what _vUnCom stores
};

void PrintTo(const CasoCasas& caso, std::ostream* os) { *os << "valor " << caso.valor; }

class CasasDecimais : public ::testing::TestWithParam<CasoCasas> {};

// An out-of-range count raises nothing and is not clamped to the nearest limit: 11 becomes 2, not
// 10. Both setters get the same value, which shows that their upper limits differ.
TEST_P(CasasDecimais, CountsOutsideTheirRangeAreStoredAsTwo) {
  TCasasDecimais casas;
  casas.Definir_qCom(GetParam().valor);
  casas.Definir_vUnCom(GetParam().valor);
  EXPECT_EQ(casas._qCom(), GetParam().qCom);
  EXPECT_EQ(casas._vUnCom(), GetParam().vUnCom);
}

// Values sit on each side of the limits: _qCom keeps 0 to 4 and _vUnCom keeps 0 to 10. So 5 is
// stored as 2 by the first and as 5 by the second, while -1 and 11 become 2 in both.
INSTANTIATE_TEST_SUITE_P(Limites, CasasDecimais,
                         ::testing::Values(CasoCasas{-1, 2, 2}, CasoCasas{0, 0, 0},
                                           CasoCasas{4, 4, 4}, CasoCasas{5, 2, 5},
                                           CasoCasas{10, 2, 10}, CasoCasas{11, 2, 2}));

struct CasoOperacao {
  const char* nome;
  // A pointer to member lets one test body call each operation, so they must share this signature.
  void (TVexaNFeDANFEClass::*operacao)(const TNFe*);
};

class NaoImplementada : public ::testing::TestWithParam<CasoOperacao> {};

// The null invoice is enough because the error comes from the operation itself; an exception of
// another type escapes the handler and fails the test.
TEST_P(NaoImplementada, NamesTheOperationAndTheClass) {
  TVexaNFeDANFEClass danfe;
  try {
    (danfe.*GetParam().operacao)(nullptr);
    // FAIL returns from the test instead of throwing, so the handler below does not see it.
    FAIL() << "no error";
  } catch (const EVexaNFeException& e) {
    EXPECT_EQ(std::string(e.what()),
              std::string(GetParam().nome) + " não implementado em: TVexaNFeDANFEClass");
  }
}

// nome serves twice, as the start of the expected message and as the test name, so it must match
// the method's spelling, be unique and use only characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(
    Operacoes, NaoImplementada,
    ::testing::Values(
        CasoOperacao{"Imprimir", &TVexaNFeDANFEClass::Imprimir},
        CasoOperacao{"ImprimirCancelado", &TVexaNFeDANFEClass::ImprimirCancelado},
        CasoOperacao{"ImprimirResumido", &TVexaNFeDANFEClass::ImprimirResumido},
        CasoOperacao{"ImprimirDANFEPDF", &TVexaNFeDANFEClass::ImprimirDANFEPDF},
        CasoOperacao{"ImprimirDANFEResumidoPDF", &TVexaNFeDANFEClass::ImprimirDANFEResumidoPDF},
        CasoOperacao{"ImprimirEVENTO", &TVexaNFeDANFEClass::ImprimirEVENTO},
        CasoOperacao{"ImprimirEVENTOPDF", &TVexaNFeDANFEClass::ImprimirEVENTOPDF},
        CasoOperacao{"ImprimirINUTILIZACAO", &TVexaNFeDANFEClass::ImprimirINUTILIZACAO},
        CasoOperacao{"ImprimirINUTILIZACAOPDF", &TVexaNFeDANFEClass::ImprimirINUTILIZACAOPDF}),
    [](const ::testing::TestParamInfo<CasoOperacao>& caso) { return std::string(caso.param.nome); });

}  // namespace
}  // namespace nfe
