// The record of the exercises passed: the file "reussis" of the record's folder, one line
// "Programme N" for each exercise, in the order they were first passed. Nothing else is written,
// anywhere, and nothing at all until an exercise passes.
#include "bilan.hpp"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace verificateur {

namespace fs = std::filesystem;

fs::path dossier_du_bilan() {
  const char* const etat = std::getenv("XDG_STATE_HOME");
  if (etat != nullptr && fs::path(etat).is_absolute()) return fs::path(etat) / "programmes-console";
  const char* const maison = std::getenv("HOME");
  if (maison == nullptr || !fs::path(maison).is_absolute()) return {};
  return fs::path(maison) / ".local" / "state" / "programmes-console";
}

std::set<std::string> exercices_reussis() {
  std::set<std::string> reussis;
  const fs::path dossier = dossier_du_bilan();
  if (dossier.empty()) return reussis;
  std::ifstream flux(dossier / "reussis");
  for (std::string ligne; std::getline(flux, ligne);)
    if (!ligne.empty()) reussis.insert(ligne);
  return reussis;
}

bool noter_reussite(const std::string& exercice) {
  if (exercices_reussis().contains(exercice)) return true;
  const fs::path dossier = dossier_du_bilan();
  if (dossier.empty()) return false;
  std::error_code erreur;
  fs::create_directories(dossier, erreur);
  if (erreur) return false;
  std::ofstream flux(dossier / "reussis", std::ios::app);
  flux << exercice << '\n';
  flux.close();
  return !flux.fail();
}

}  // namespace verificateur
