// The fixed texts the DANFE prints for a few coded fields: freight mode, origin of a
// referenced process, and the vehicle and weapon details of an item. Texts are UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "nfe/modelo/enumeracoes.h"

namespace nfe {

// Whole captions of the DANFE ("0 - EMITENTE", "JUSTIÇA FEDERAL"); the empty text for a
// value outside the enumeration.
std::string TextoModalidadeFrete(TvxModalidadeFrete modFrete);
std::string TextoIndicadorProcesso(TvxIndicadorProcesso indProc);

// Vehicle and weapon details by enumeration ("1-VENDA CONCESSIONÁRIA", "1-ACABADO",
// "0-USO PERMITIDO"); the empty text for a value outside the enumeration.
std::string TextoTipoOperacaoVeiculo(TvxTipoOperacao tpOP);
std::string TextoCondicaoVeiculo(TvxCondicaoVeiculo condVeic);
std::string TextoTipoArma(TvxTipoArma tpArma);

// "R-REMARCADO" for exactly "R", "N-NORMAL" for exactly "N" (case matters), otherwise
// "NÃO DEFINIDA".
std::string TextoCondicaoVIN(std::string_view VIN);

// Integer-coded vehicle fields. A value the table does not know prints as its decimal
// digits followed directly, with no separator, by "NÃO DEFINIDO" (restriction, vehicle
// type) or "NÃO DEFINIDA" (species), so the DANFE still shows what the invoice says.
std::string TextoRestricaoVeiculo(int tpRest);
std::string TextoEspecieVeiculo(int espVeic);
std::string TextoTipoVeiculo(int tpVeic);

// Text fields holding a number ("05", "5"). The text is read as a decimal integer with
// leading zeros allowed; anything else (blanks, letters, a number too large for an int)
// reads as 0, which no entry has. The fall-back is the field's own text followed directly
// by "NÃO DEFINIDA" (colour) or "NÃO DEFINIDO" (fuel).
std::string TextoCorDenatran(std::string_view cCorDENATRAN);
std::string TextoCombustivelVeiculo(std::string_view tpComb);

}  // namespace nfe
