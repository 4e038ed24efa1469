// The layouts the component can print with, by TipoDANFE. A layout library registers
// itself at start-up (the program calls its registration function, since a static
// library's self-registering objects would be dropped by the linker). Everything runs
// on the user-interface thread; the registry holds no lock.
#pragma once

#include "danfe/componente/layout_danfe.h"
#include "nfe/modelo/enumeracoes.h"

namespace danfe {

// Makes layout (not owned; it must outlive its registration) the one for tipo;
// null removes the registration. Returns the layout registered before, so a caller
// that stands in for a while can put it back.
const LayoutDANFE* RegistrarLayoutDANFE(nfe::TvxTipoImpressao tipo, const LayoutDANFE* layout);

// The layout for tipo: the one registered for landscape or simplified when asked for
// and present, otherwise the portrait layout, which prints every other kind. Null
// when no portrait layout is registered.
const LayoutDANFE* LayoutDANFEPara(nfe::TvxTipoImpressao tipo);

}  // namespace danfe
