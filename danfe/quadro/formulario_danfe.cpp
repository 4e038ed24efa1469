/*
 * Binds the shared text helpers to one form, feeding them its settings copy or its invoice so that
 * layouts pass neither. Receber has to come before the helpers that read the invoice, since NFe()
 * dereferences a pointer that is null until then.
 */
#include "danfe/quadro/formulario_danfe.h"

#include "danfe/quadro/informacoes_adicionais.h"
#include "danfe/quadro/textos_item.h"

namespace danfe {

void TfrlDANFeRL::AjustarLimitesDadosAdicionais(TLimitesDadosAdicionais tipo) {
  // With no default case, an unlisted kind on a form never adjusted leaves all three limits at 0.
  switch (tipo) {
    case TLimitesDadosAdicionais::Retrato:
      FMaxLinhasInfAd = 10;
      FCaracteresLinhaInfAd = 81;
      FCaracteresLinhaContinuacao = 129;
      break;
    case TLimitesDadosAdicionais::Paisagem:
      FMaxLinhasInfAd = 12;
      FCaracteresLinhaInfAd = 142;
      FCaracteresLinhaContinuacao = 204;
      break;
  }
}

std::string TfrlDANFeRL::QuebraLinha() const {
  // The danfe:: prefix is required: inside the class the plain name finds this member, which takes
  // no argument and hides the free function.
  return danfe::QuebraLinha(parametros_.QuebraLinhaEmDetalhamentoEspecifico);
}

double TfrlDANFeRL::ManterDesPro(double desconto, double valorBruto) const {
  return danfe::ManterDesPro(parametros_.ImprimirDescPorc, desconto, valorBruto);
}

std::string TfrlDANFeRL::ManterInfAdFisco() const { return danfe::ManterInfAdFisco(NFe().InfAdic); }
std::string TfrlDANFeRL::ManterInfCompl() const { return danfe::ManterInfCompl(NFe().InfAdic); }
std::string TfrlDANFeRL::ManterInfContr() const { return danfe::ManterInfContr(NFe().InfAdic); }
std::string TfrlDANFeRL::ManterObsFisco() const { return danfe::ManterObsFisco(NFe().InfAdic); }
std::string TfrlDANFeRL::ManterProcreferenciado() const {
  return danfe::ManterProcreferenciado(NFe().InfAdic);
}

}  // namespace danfe
