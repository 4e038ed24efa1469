// The description an item line prints: the product's name, its additional
// information when it has no band of its own, and the specific details of vehicles,
// medicines, lots, arms and fuel the settings choose.
#pragma once

#include <string>
#include <string_view>

#include "danfe/componente/conjuntos_detalhes_item.h"
#include "nfe/modelo/modelo.h"

namespace danfe {

struct OpcoesDescricao {
  std::string separador = " - ";  // between details: " - " or a line break
  bool infAdProdNaDescricao = true;  // no band of its own for infAdProd
  bool detalhamentoEspecifico = true;
  double versao = 4.0;  // of the invoice's layout
  TDetVeiculos veiculos;
  TDetMedicamentos medicamentos;
  TDetArmamentos armamentos;
  TDetCombustiveis combustiveis;
};

// infAdProd trimmed, each ";" turned into a line break.
std::string InfAdProdImpressa(std::string_view infAdProd);

// The description of det. Separators and line breaks left at its very end are
// dropped, so a detail list never leaves an empty line under the item.
std::string DescricaoProduto(const nfe::TDetCollectionItem& det, const OpcoesDescricao& opcoes);

}  // namespace danfe
