#include "nfe/formatacao/siglas_uf.h"

#include <array>
#include <string_view>

namespace nfe {
namespace {

struct UF {
  int codigo;
  std::string_view sigla;
};

// IBGE numbers the units by region (1 North, 2 Northeast, 3 Southeast, 4 South,
// 5 Centre-West), so the codes have gaps.
constexpr std::array<UF, 27> kUFs{
    {{11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"},
     {21, "MA"}, {22, "PI"}, {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"},
     {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"}, {33, "RJ"}, {35, "SP"}, {41, "PR"},
     {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"}}};

}  // namespace

std::string SiglaDaUF(int codigoUF) {
  for (const UF& uf : kUFs) {
    if (uf.codigo == codigoUF) return std::string(uf.sigla);
  }
  return {};
}

}  // namespace nfe
