// The learner's record of the exercises passed, kept per user between runs of the checker.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace verificateur {

// The record's folder, $XDG_STATE_HOME/programmes-console, or ~/.local/state/programmes-console
// when that variable is unset, empty or not an absolute path; empty when neither says where.
std::filesystem::path dossier_du_bilan();

// The exercises passed, each as "Programme N"; none when the record is missing or unreadable.
std::set<std::string> exercices_reussis();

// Adds `exercice` to the record, creating its folder the first time; false when it cannot be
// written. Only the record is lost then: the verdict is the report's.
bool noter_reussite(const std::string& exercice);

}  // namespace verificateur
