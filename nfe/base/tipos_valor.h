// Value types of the invoice model: fixed-point money and day-count dates.
// cur keeps money, quantities and rates exact to four decimals, as the NF-e layouts
// print them; dt is a day count from 30 December 1899 where 0 means "not given".
#pragma once

#include <cstdint>
#include <string>

namespace nfe {

// Fixed-point decimal with exactly four decimal places (a 64-bit integer scaled by
// 10 000, range about +/-9.2e14).
class cur {
 public:
  static constexpr std::int64_t kEscala = 10000;

  constexpr cur() = default;
  // Rounds to the nearest 0.0001, ties to even, as storing into the field does.
  cur(double valor);  // NOLINT(google-explicit-constructor): assignment from double is the model's idiom
  static constexpr cur DeEscalado(std::int64_t escalado) {
    cur c;
    c.escalado_ = escalado;
    return c;
  }

  constexpr std::int64_t Escalado() const { return escalado_; }
  double ParaDouble() const { return static_cast<double>(escalado_) / kEscala; }
  // Exact decimal text with a point, no exponent and no trailing zeros ("1.2346",
  // "-0.5", "12"); what a JSON number or a test expects.
  std::string ParaTexto() const;

  friend constexpr bool operator==(cur a, cur b) { return a.escalado_ == b.escalado_; }
  friend constexpr auto operator<=>(cur a, cur b) { return a.escalado_ <=> b.escalado_; }
  friend constexpr cur operator+(cur a, cur b) { return DeEscalado(a.escalado_ + b.escalado_); }
  friend constexpr cur operator-(cur a, cur b) { return DeEscalado(a.escalado_ - b.escalado_); }
  cur& operator+=(cur b) {
    escalado_ += b.escalado_;
    return *this;
  }

 private:
  std::int64_t escalado_ = 0;
};

// Date-time as whole days since 30 December 1899 plus the time of day as a fraction;
// 0 means "not given". Encoders and decoders live in data_hora.h.
using dt = double;

}  // namespace nfe
