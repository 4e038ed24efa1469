// A CNPJ or CPF as the DANFE's texts print it after a name.
#pragma once

#include <string>
#include <string_view>

namespace danfe {

// " CNPJ: " and the masked number when it has exactly 14 characters, " CPF: " and
// the masked number for 11 digits, " CNPJ / CPF: " and the number as written for any
// other length (it is neither); empty for an empty number.
std::string TrataDocumento(std::string_view documento);

}  // namespace danfe
