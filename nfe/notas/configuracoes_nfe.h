// Settings of the NF-e component that loading reads: which document model, layout
// version, environment and emission type a newly added invoice is preset with.
// The component's other settings belong to services this system never calls.
#pragma once

#include "nfe/modelo/enumeracoes.h"
#include "nfe/modelo/modelo_versao_df.h"

namespace nfe {

struct TConfiguracoesGeralNFe {
  TvxModeloDF ModeloDF = TvxModeloDF::moNFe;
  TvxVersaoDF VersaoDF = TvxVersaoDF::ve310;
  TvxTipoEmissao FormaEmissao = TvxTipoEmissao::teNormal;
};

struct TConfiguracoesWebServicesNFe {
  TvxTipoAmbiente Ambiente = TvxTipoAmbiente::taHomologacao;
};

struct TConfiguracoesNFe {
  TConfiguracoesGeralNFe Geral;
  TConfiguracoesWebServicesNFe WebServices;
};

}  // namespace nfe
