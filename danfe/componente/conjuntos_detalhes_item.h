// Which specific details of vehicles, medicines, arms and fuels an item description
// shows. Each choice is a set kept as bits in the order of its members (member k is
// bit k), the form the settings are handed to a layout in.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace danfe {

enum class TDetVeiculo {
  dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB,
  dv_nSerie, dv_tpComb, dv_nMotor, dv_CMT, dv_dist, dv_anoMod, dv_anoFab, dv_tpPint,
  dv_tpVeic, dv_espVeic, dv_VIN, dv_condVeic, dv_cMod, dv_cCorDENATRAN, dv_lota, dv_tpRest
};
enum class TDetMedicamento { dm_nLote, dm_qLote, dm_dFab, dm_dVal, dm_vPMC };
enum class TDetArmamento { da_tpArma, da_nSerie, da_nCano, da_descr };
enum class TDetCombustivel {
  dc_cProdANP, dc_CODIF, dc_qTemp, dc_UFCons, dc_CIDE, dc_qBCProd, dc_vAliqProd, dc_vCIDE
};

// A set of members of E held in the bits of B.
template <typename E, typename B>
class Conjunto {
 public:
  constexpr Conjunto() = default;
  constexpr Conjunto(std::initializer_list<E> membros) {
    for (E membro : membros) Incluir(membro);
  }
  static constexpr Conjunto DeBits(B bits) {
    Conjunto c;
    c.bits_ = bits;
    return c;
  }

  constexpr bool Contem(E membro) const { return (bits_ & Bit(membro)) != 0; }
  constexpr void Incluir(E membro) { bits_ = static_cast<B>(bits_ | Bit(membro)); }
  constexpr void Excluir(E membro) { bits_ = static_cast<B>(bits_ & ~Bit(membro)); }
  constexpr B Bits() const { return bits_; }

  friend constexpr bool operator==(Conjunto a, Conjunto b) = default;

 private:
  static constexpr B Bit(E membro) { return static_cast<B>(B{1} << static_cast<int>(membro)); }
  B bits_ = 0;
};

using TDetVeiculos = Conjunto<TDetVeiculo, std::uint32_t>;
using TDetMedicamentos = Conjunto<TDetMedicamento, std::uint8_t>;
using TDetArmamentos = Conjunto<TDetArmamento, std::uint8_t>;
using TDetCombustiveis = Conjunto<TDetCombustivel, std::uint8_t>;

}  // namespace danfe
