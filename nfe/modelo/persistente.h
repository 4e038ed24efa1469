// The copy operation every group of the model carries.
#pragma once

namespace nfe {

// Gives each group the copy operation callers know from the model: Assign replaces
// every property by a deep copy of the source's.
template <typename T>
struct Persistente {
  void Assign(const T& origem) { static_cast<T&>(*this) = origem; }
};

}  // namespace nfe
