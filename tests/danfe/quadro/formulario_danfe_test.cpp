/*
 * Checks the form class on its own, built straight from a component with no layout or report
 * around it. One part covers the line and character limits of the additional data boxes; the other
 * covers the helpers that answer from the invoice and settings given to Receber.
 */
#include "danfe/quadro/formulario_danfe.h"

#include <gtest/gtest.h>

namespace danfe {
namespace {

TEST(TfrlDANFeRL, LimitsOfTheAdditionalDataBoxesByLayout) {
  TVexaNFeDANFeRL dono;
  TfrlDANFeRL form(dono);
  form.AjustarLimitesDadosAdicionais(TLimitesDadosAdicionais::Retrato);
  EXPECT_EQ(form.MaxLinhasInfAd(), 10);
  EXPECT_EQ(form.CaracteresLinhaInfAd(), 81);
  EXPECT_EQ(form.CaracteresLinhaContinuacao(), 129);
  form.AjustarLimitesDadosAdicionais(TLimitesDadosAdicionais::Paisagem);
  EXPECT_EQ(form.MaxLinhasInfAd(), 12);
  EXPECT_EQ(form.CaracteresLinhaInfAd(), 142);
  EXPECT_EQ(form.CaracteresLinhaContinuacao(), 204);
  // The value 3 matches neither kind used above, so the landscape limits set just before have to
  // survive.
  form.AjustarLimitesDadosAdicionais(static_cast<TLimitesDadosAdicionais>(3));
  EXPECT_EQ(form.MaxLinhasInfAd(), 12);  // unknown kinds change nothing
}

TEST(TfrlDANFeRL, HelpersReadTheFormsOwnCopyOfTheSettings) {
  TVexaNFeDANFeRL dono;
  nfe::TNFe nota;
  nota.InfAdic.infAdFisco = "fisco";
  nota.InfAdic.infCpl = "compl";
  TfrlDANFeRL form(dono);
  form.Receber(nota, dono.Parametros());
  // Read live from dono, these would turn QuebraLinha into " - " and ManterDesPro(5, 200) into
  // 2.5.
  dono.QuebraLinhaEmDetalhamentoEspecifico = false;  // after the hand-over: not seen
  dono.ImprimirDescPorc = true;
  EXPECT_EQ(form.QuebraLinha(), "\r\n");
  EXPECT_DOUBLE_EQ(form.ManterDesPro(5, 200), 5);
  EXPECT_EQ(form.ManterInfAdFisco(), "fisco; ");
  EXPECT_EQ(form.ManterInfCompl(), "compl");
  // Compared by address: the form refers to the caller's component and invoice, so both must
  // outlive it.
  EXPECT_EQ(&form.Dono(), &dono);
  EXPECT_EQ(&form.NFe(), &nota);
}

}  // namespace
}  // namespace danfe
