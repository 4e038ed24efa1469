/*
 * Pins the strings built from an invoice's additional information group: the two free texts, the
 * two observation lists and the referenced processes. Each helper takes the group alone and
 * returns one string, where ";" parts the entries and a closing "; " lets the next piece follow on
 * the same string. An empty text or list gives an empty string, with no separator left behind.
 */
#include "danfe/quadro/informacoes_adicionais.h"

#include <gtest/gtest.h>

#include <string>

namespace danfe {
namespace {

nfe::TInfAdic ComTextos(const std::string& infAdFisco, const std::string& infCpl) {
  nfe::TInfAdic infAdic;
  infAdic.infAdFisco = infAdFisco;
  infAdic.infCpl = infCpl;
  return infAdic;
}

TEST(ManterInfAdFisco, EndsInASeparatorOnlyWhenComplementaryTextFollows) {
  EXPECT_EQ(ManterInfAdFisco(ComTextos("", "compl")), "");
  EXPECT_EQ(ManterInfAdFisco(ComTextos("fisco", "")), "fisco");
  EXPECT_EQ(ManterInfAdFisco(ComTextos("fisco", "compl")), "fisco; ");
  EXPECT_EQ(ManterInfCompl(ComTextos("fisco", "compl")), "compl");
}

// obsCont and obsFisco are built alike; each case runs on both.
TEST(ManterInfContrEObsFisco, EachEntryClosesItsOwnLine) {
  nfe::TInfAdic infAdic;
  EXPECT_EQ(ManterInfContr(infAdic), "");
  EXPECT_EQ(ManterObsFisco(infAdic), "");

  nfe::TobsContCollectionItem& cont = infAdic.obsCont.Add();
  cont.xCampo = "Pedido";
  cont.xTexto = "123";
  nfe::TobsFiscoCollectionItem& fisco = infAdic.obsFisco.Add();
  fisco.xCampo = "Regime";
  fisco.xTexto = "especial";
  EXPECT_EQ(ManterInfContr(infAdic), "Pedido: 123; ");
  EXPECT_EQ(ManterObsFisco(infAdic), "Regime: especial; ");

  nfe::TobsContCollectionItem& cont2 = infAdic.obsCont.Add();
  cont2.xCampo = "Vendedor";
  cont2.xTexto = "João";
  nfe::TobsFiscoCollectionItem& fisco2 = infAdic.obsFisco.Add();
  fisco2.xCampo = "Lei";
  fisco2.xTexto = "1234";
  // The blank belongs to the end of the whole piece: "Pedido: 123; " becomes "Pedido: 123;" as
  // soon as Vendedor follows it.
  EXPECT_EQ(ManterInfContr(infAdic), "Pedido: 123;Vendedor: João; ");
  EXPECT_EQ(ManterObsFisco(infAdic), "Regime: especial;Lei: 1234; ");
}

TEST(ManterProcreferenciado, EachProcessWithItsPrintedOrigin) {
  nfe::TInfAdic infAdic;
  EXPECT_EQ(ManterProcreferenciado(infAdic), "");
  nfe::TprocRefCollectionItem& primeiro = infAdic.procRef.Add();
  // The process number is text, so its leading zeros have to print as given.
  primeiro.nProc = "0001";
  primeiro.indProc = nfe::TvxIndicadorProcesso::ipJusticaFederal;
  nfe::TprocRefCollectionItem& segundo = infAdic.procRef.Add();
  segundo.nProc = "77";
  segundo.indProc = nfe::TvxIndicadorProcesso::ipSEFAZ;
  // Joined by the same rule as the observations: a bare ";" between processes and "; " after the
  // last.
  EXPECT_EQ(ManterProcreferenciado(infAdic),
            "PROCESSO OU ATO CONCESSÓRIO Nº: 0001 - ORIGEM: JUSTIÇA FEDERAL;"
            "PROCESSO OU ATO CONCESSÓRIO Nº: 77 - ORIGEM: SEFAZ; ");
}

}  // namespace
}  // namespace danfe
