// Cases drawn from a table's input space, the same from one machine to another for one seed.
#pragma once

#include <cstdint>
#include <limits>

#include "cas.hpp"

namespace verificateur {

// The seed when none is given: the cases drawn are then the same on every run.
constexpr std::uint64_t graine_par_defaut = 20270101;

// The case number `k` (from 1) drawn from `tirage` with `graine`, no count or length above
// `plafond`; `taille` receives the largest one drawn. Its name is tirage-NOM-k.
Cas tirer(const Tirage& tirage, std::uint64_t graine, int k,
          std::uint64_t plafond = std::numeric_limits<std::uint64_t>::max(), std::uint64_t* taille = nullptr);

}  // namespace verificateur
