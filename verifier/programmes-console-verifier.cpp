// programmes-console-verifier: checks a learner's build of one of the suite's programs against
// the cases of its table, and says in French which cases give what the model gives.
//
//   programmes-console-verifier [options] PROGRAMME EXECUTABLE
//
// Each case runs the learner's executable in a fresh folder of its own, with the case's
// arguments, input and files, under a time limit and a bound on what it may write; what a case
// does not write in its table (output, status, whether standard error is empty, a file left
// behind) is taken from the model, the suite's own program, run once on the same case. Exit
// status: 0 when every case passes, 1 when one fails, 2 when the checker cannot judge (a usage
// error, a case file it cannot read, a model missing or failing its own case).
//
// This file holds the command line and the run of a table; the case format is in cas.cpp, a
// contained run in execution.cpp, the judging and the report in jugement.cpp, the record of the
// exercises passed in bilan.cpp.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bilan.hpp"
#include "cas.hpp"
#include "execution.hpp"
#include "jugement.hpp"
#include "tirage.hpp"

// Where the installed package puts the case files and the models; the build sets both.
#ifndef VERIFIER_DONNEES
#define VERIFIER_DONNEES "/usr/share/programmes-console"
#endif
#ifndef VERIFIER_MODELES
#define VERIFIER_MODELES "/usr/bin"
#endif

namespace verificateur {

namespace {

namespace fs = std::filesystem;

// How many times a case of a random program is run again to get the model's run and the
// learner's into the same second of the clock.
constexpr int essais_hasard = 10;

// The eighteen programs: the exact name, which names the case file, and the ASCII name that
// Debian installs in PATH. In the guide's order of study, which --bilan follows.
struct Programme {
  const char* nom;
  const char* ascii;
};
constexpr Programme programmes[] = {
    {"Variété", "Variete"},         {"Poussière", "Poussiere"},     {"Extrémités", "Extremites"},
    {"Flopée", "Flopee"},           {"Debordement", "Debordement"}, {"doubleur", "doubleur"},
    {"Foulées", "Foulees"},         {"Affluence", "Affluence"},     {"Monnaie", "Monnaie"},
    {"telescopage", "telescopage"}, {"Remplissage", "Remplissage"}, {"Feston", "Feston"},
    {"Singletons", "Singletons"},   {"Découpage", "Decoupage"},     {"envers", "envers"},
    {"numérotation", "numerotation"}, {"Challenger", "Challenger"}, {"quillard", "quillard"},
};

const char* usage =
    "usage : programmes-console-verifier [--exercice N] [--cas FICHIER] [--donnees DOSSIER]\n"
    "                                    [--modeles DOSSIER] [--delai SECONDES] [--emulateur MOT]...\n"
    "                                    [--emulateur-argv0 OPTION] [--graine N] PROGRAMME EXÉCUTABLE\n"
    "        programmes-console-verifier [--exercice N] [--donnees DOSSIER] [--graine N] --tirages PROGRAMME\n"
    "        programmes-console-verifier --exercice N [--indice N] PROGRAMME\n"
    "        programmes-console-verifier --bilan\n"
    "        programmes-console-verifier --aide\n";

struct Options {
  bool aide = false;
  bool bilan = false;
  std::optional<int> exercice;
  fs::path cas;  // a case file of one's own, instead of the program's table
  std::optional<int> indice;
  fs::path donnees, modeles;
  Lanceur lanceur;
  std::uint64_t graine = graine_par_defaut;
  bool tirages = false;  // the drawn cases shown, not run
  std::string programme;
  fs::path executable;
};

Options options(int argc, char** argv) {
  Options o;
  std::vector<std::string> restes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valeur = [&]() -> std::string {
      if (i + 1 >= argc) throw Impossible{"l'option " + a + " attend une valeur\n" + usage};
      return argv[++i];
    };
    auto nombre = [&](int haut) {
      const std::string v = valeur();
      char* fin = nullptr;
      errno = 0;
      const long n = std::strtol(v.c_str(), &fin, 10);
      if (v.empty() || *fin != '\0' || errno != 0 || n < 1 || n > haut)
        throw Impossible{"l'option " + a + " attend un nombre de 1 à " + std::to_string(haut) + ", pas « " + v + " »"};
      return static_cast<int>(n);
    };
    if (a == "--aide" || a == "--help") o.aide = true;
    else if (a == "--exercice") o.exercice = nombre(99);
    else if (a == "--cas") o.cas = valeur();
    else if (a == "--indice") o.indice = nombre(99);
    else if (a == "--bilan") o.bilan = true;
    else if (a == "--donnees") o.donnees = valeur();
    else if (a == "--modeles") o.modeles = valeur();
    else if (a == "--delai") o.lanceur.delai = std::chrono::seconds(nombre(3600));
    else if (a == "--emulateur") o.lanceur.emulateur.push_back(valeur());
    else if (a == "--emulateur-argv0") o.lanceur.option_argv0 = valeur();
    else if (a == "--tirages") o.tirages = true;
    else if (a == "--graine") {
      const std::string v = valeur();
      char* fin = nullptr;
      errno = 0;
      o.graine = std::strtoull(v.c_str(), &fin, 10);
      if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos || errno != 0)
        throw Impossible{"l'option --graine attend un nombre de 0 à 18446744073709551615, pas « " + v + " »"};
    }
    else if (a == "--") {
      for (++i; i < argc; ++i) restes.emplace_back(argv[i]);
    } else if (a.size() > 1 && a[0] == '-') throw Impossible{"option inconnue : " + a + "\n" + usage};
    else restes.push_back(a);
  }
  if (o.aide) return o;
  if (o.indice && !o.exercice) throw Impossible{"l'option --indice va avec --exercice N\n" + std::string(usage)};
  // The record alone; the drawn cases, an exercise's statement or hint, without an executable;
  // else a check.
  const std::size_t attendus = o.bilan ? 0 : o.tirages || (o.exercice && (o.indice || restes.size() == 1)) ? 1 : 2;
  if (restes.size() != attendus) {
    const char* const manque = attendus == 0 ? "--bilan se passe de programme et d'exécutable\n"
                               : attendus == 1 ? "il faut un programme\n"
                                               : "il faut un programme et un exécutable\n";
    throw Impossible{manque + std::string(usage)};
  }
  if (attendus > 0) o.programme = restes[0];
  if (attendus > 1) o.executable = restes[1];
  return o;
}

// The program by its exact name or its ASCII one.
const Programme& trouver_programme(const std::string& nom) {
  const Programme* programme = nullptr;
  for (const auto& p : programmes)
    if (nom == p.nom || nom == p.ascii) programme = &p;
  if (programme != nullptr) return *programme;
  std::string liste;
  for (const auto& p : programmes) liste += std::string(liste.empty() ? "" : ", ") + p.nom;
  throw Impossible{"programme inconnu : « " + nom + " » ; les programmes sont " + liste};
}

// The learner's executable, as an absolute path: the runs start it from their own folders.
fs::path trouver_executable(const fs::path& chemin) {
  std::error_code ignore;
  const fs::path executable = fs::absolute(chemin, ignore);
  // A file that is not there, or cannot be reached, is said with the system's reason.
  if (struct stat etat; stat(executable.c_str(), &etat) != 0)
    throw Impossible{"« " + chemin.string() + " » : " + std::strerror(errno)};
  if (!fs::is_regular_file(executable, ignore) || access(executable.c_str(), X_OK) != 0)
    throw Impossible{"« " + chemin.string() + " » n'est pas un fichier exécutable"};
  return executable;
}

// A path beside the checker's own executable, empty when that cannot be known: the data and the
// models are looked for there first (the build tree, or an install elsewhere), then where the build
// installed them.
fs::path pres_de_moi(const char* sous) {
  std::error_code ignore;
  const fs::path moi = fs::read_symlink("/proc/self/exe", ignore);
  if (ignore) return {};
  return moi.parent_path() / sous;
}

fs::path fichier_d_exercice(const fs::path& donnees, const Programme& programme, int numero) {
  return donnees / "exercices" / (std::string(programme.nom) + "-" + std::to_string(numero) + ".cas");
}

// The folder of the case files: the one given, else the one beside the checker, else the
// installed one.
fs::path dossier_des_donnees(const Options& o) {
  std::error_code ignore;
  fs::path donnees = o.donnees;
  if (donnees.empty()) {
    donnees = pres_de_moi("../share/programmes-console");
    if (donnees.empty() || !fs::is_directory(donnees / "cas", ignore)) donnees = VERIFIER_DONNEES;
  }
  return donnees;
}

// The program's case file, or its exercise's; an exercise that is not there is said with those
// that are, so that a typing mistake shows the way.
fs::path fichier_de_cas(const Options& o, const Programme& programme) {
  if (!o.cas.empty()) return o.cas;
  std::error_code ignore;
  const fs::path donnees = dossier_des_donnees(o);
  if (!o.exercice) return donnees / "cas" / (std::string(programme.nom) + ".cas");
  const fs::path fichier = fichier_d_exercice(donnees, programme, *o.exercice);
  if (fs::exists(fichier, ignore)) return fichier;
  std::string liste;
  for (int n = 1; n <= 99; ++n)
    if (fs::exists(fichier_d_exercice(donnees, programme, n), ignore)) liste += (liste.empty() ? "" : ", ") + std::to_string(n);
  throw Impossible{"pas d'exercice " + std::to_string(*o.exercice) + " pour " + programme.nom + " (" + fichier.string() + ") ; " +
                   (liste.empty() ? std::string("il n'en a aucun") : "ses exercices : " + liste)};
}

// The model, when a case of the table leaves something to it; an empty path when none does.
fs::path trouver_modele(const Options& o, const Programme& programme, const Table& table, const fs::path& fichier) {
  const auto laisse = std::find_if(table.cas.begin(), table.cas.end(), [](const Cas& c) { return !tout_ecrit(c); });
  // Challenger's model lists the score file at its installed place, not the case's: its cases
  // say everything they judge, and none is drawn.
  if (std::string_view(programme.nom) == "Challenger") {
    if (laisse != table.cas.end())
      throw Impossible{fichier.string() + ":" + std::to_string(laisse->ligne) + " : un cas de Challenger donne lui-même sa sortie, son code de retour et sa sortie d'erreur"};
    if (!table.tirages.empty())
      throw Impossible{fichier.string() + ":" + std::to_string(table.tirages[0].ligne) + " : le modèle de Challenger ne peut juger aucun cas tiré"};
    return {};
  }
  // The drawn cases and, in a program's own table, the full disk are the model's too.
  if (laisse == table.cas.end() && table.tirages.empty() && (o.exercice || !o.cas.empty())) return {};
  std::error_code ignore;
  fs::path dossier = o.modeles;
  if (dossier.empty()) {
    dossier = pres_de_moi("");
    if (!fs::exists(dossier / programme.nom, ignore) && !fs::exists(dossier / programme.ascii, ignore))
      dossier = VERIFIER_MODELES;
  }
  for (const char* nom : {programme.nom, programme.ascii})
    if (access((dossier / nom).c_str(), X_OK) == 0) return fs::absolute(dossier / nom, ignore);
  throw Impossible{"le modèle " + std::string(programme.nom) + " est introuvable dans " + dossier.string() + " (--modeles DOSSIER)"};
}

// "d'envers", "d'Affluence": French elides the preposition before a vowel.
std::string de(const char* nom) {
  const bool voyelle = std::string_view("AEIOUaeiou").find(nom[0]) != std::string_view::npos;
  return (voyelle ? "d'" : "de ") + std::string(nom);
}

// The level of an exercise as stars, " (★★)"; nothing when its file gives none.
std::string etoiles(int niveau) {
  std::string s;
  for (int i = 0; i < niveau; ++i) s += "★";
  return niveau == 0 ? "" : " (" + s + ")";
}

void montrer_enonce(int exercice, const Programme& programme, const Table& table) {
  std::printf("Exercice %d %s%s :\n", exercice, de(programme.nom).c_str(), etoiles(table.niveau).c_str());
  for (const auto& l : table.enonce) std::printf("  %s\n", l.c_str());
  std::printf("\n");
}

// Where an executable reads the score file, when that is a fixed place (the installed Challenger
// is built so): empty when it names the one of its working folder, or none that can be seen.
std::string lieu_des_scores(const fs::path& executable) {
  std::ifstream flux(executable, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(flux)), {});
  constexpr std::string_view nom = "/Fichiers/top10";
  for (std::size_t i = octets.find(nom); i != std::string::npos; i = octets.find(nom, i + 1)) {
    const std::size_t debut = octets.find_last_of('\0', i) + 1;
    const std::string chemin = octets.substr(debut, i - debut + nom.size());
    if (chemin.starts_with('/')) return chemin;
  }
  return {};
}

// Hint N of an exercise; asking past the last one says how many there are.
int montrer_indice(int exercice, int numero, const Programme& programme, const Table& table) {
  const std::string nom = "l'exercice " + std::to_string(exercice) + " " + de(programme.nom);
  const auto compte = static_cast<int>(table.indices.size());
  if (numero > compte)
    throw Impossible{compte == 0 ? nom + " n'a pas d'indice"
                                 : nom + " a " + std::to_string(compte) + (compte > 1 ? " indices" : " indice") +
                                       ", pas " + std::to_string(numero)};
  std::printf("Indice %d sur %d de %s :\n  %s\n", numero, compte, nom.c_str(), table.indices[numero - 1].c_str());
  vider_le_rapport();
  return 0;
}

// Every exercise in the order of study (the programs' order, then by level and number), each
// said passed or not from the record, then the first one not passed.
int montrer_bilan(const Options& o) {
  const fs::path donnees = dossier_des_donnees(o);
  const std::set<std::string> reussis = exercices_reussis();
  struct Ligne {
    std::string exercice;
    int niveau, numero;
    const Programme* programme;
  };
  std::vector<Ligne> lignes;
  std::error_code ignore;
  for (const auto& p : programmes) {
    std::vector<Ligne> siens;
    for (int n = 1; n <= 99; ++n) {
      const fs::path fichier = fichier_d_exercice(donnees, p, n);
      if (fs::exists(fichier, ignore)) siens.push_back({std::string(p.nom) + " " + std::to_string(n), lire_table(fichier).niveau, n, &p});
    }
    std::stable_sort(siens.begin(), siens.end(), [](const Ligne& a, const Ligne& b) { return a.niveau < b.niveau; });
    lignes.insert(lignes.end(), siens.begin(), siens.end());
  }
  int faits = 0;
  const Ligne* suivant = nullptr;
  for (const auto& l : lignes) {
    if (reussis.contains(l.exercice)) ++faits;
    else if (suivant == nullptr) suivant = &l;
  }
  std::printf("Exercices réussis : %d sur %zu\n", faits, lignes.size());
  for (const auto& l : lignes)
    std::printf("  %s  %s%s\n", reussis.contains(l.exercice) ? "réussi " : "à faire", l.exercice.c_str(), etoiles(l.niveau).c_str());
  if (suivant != nullptr)
    std::printf("Le suivant : %s%s, que donne programmes-console-verifier --exercice %d %s\n", suivant->exercice.c_str(),
                etoiles(suivant->niveau).c_str(), suivant->numero, suivant->programme->ascii);
  else if (!lignes.empty())
    std::printf("Tous les exercices sont réussis.\n");
  vider_le_rapport();
  return 0;
}

// The model's run of a case, when the case leaves something to it, and the learner's.
std::pair<Execution, Execution> executer_cas(const fs::path& modele, const fs::path& executable, const std::string& argv0,
                                             const Cas& cas, const Lanceur& lanceur) {
  Execution attendu, obtenu;
  for (int essai = 0;; ++essai) {
    const std::time_t avant = std::time(nullptr);
    if (!tout_ecrit(cas) && !modele.empty()) attendu = executer(modele, argv0, cas, lanceur);
    obtenu = executer(executable, argv0, cas, lanceur);
    // Two runs of a random program draw the same values only within one second of the clock; a
    // run that did not end by itself (a time limit, a signal) would do the same again.
    const bool normales = incident(obtenu, lanceur).empty() && (tout_ecrit(cas) || incident(attendu, lanceur).empty());
    if (!cas.hasard || !normales || obtenu.sortie == attendu.sortie || std::time(nullptr) == avant ||
        essai + 1 == essais_hasard)
      return {attendu, obtenu};
  }
}

// One check: the model, the learner's executable and how they run, and the count of the cases.
struct Verification {
  fs::path modele, executable, donne, fichier;  // donne: the executable as the command line names it
  std::string argv0;
  Lanceur lanceur;
  int reussis = 0, echoues = 0;
  bool modele_en_faute = false;
};

// One case tried: its judgement, the model's run, and whether the learner's run was stopped at
// the time limit.
struct Essai {
  Jugement jugement;
  Execution attendu;
  bool delai = false;
};

// Nothing when the model fails its own case, which gives nothing to compare with: the checker's
// fault, said at once.
std::optional<Essai> essayer(Verification& v, const Cas& c) {
  // A signal that came while the report was written ends the check before the next case.
  if (interruption != 0) throw Impossible{"interrompu"};
  auto [attendu, obtenu] = executer_cas(v.modele, v.executable, v.argv0, c, v.lanceur);
  // A file that the system cannot start is no program: nothing can be judged (under an
  // emulator, the emulator starts and says so itself).
  if (!obtenu.lancement.empty())
    throw Impossible{"« " + v.donne.string() + " » n'a pas pu être lancé : " + obtenu.lancement};
  if (const std::string faute = tout_ecrit(c) || v.modele.empty() ? "" : incident(attendu, v.lanceur); !faute.empty()) {
    std::fflush(stdout);
    std::fprintf(stderr, "programmes-console-verifier: le modèle %s échoue au cas %s (%s:%d) : %s\n",
                 v.modele.c_str(), c.nom.c_str(), v.fichier.c_str(), c.ligne, faute.c_str());
    v.modele_en_faute = true;
    ++v.echoues;
    return std::nullopt;
  }
  Jugement jugement = juger(c, attendu, obtenu, v.lanceur);
  ++(jugement.fautes.empty() ? v.reussis : v.echoues);
  return Essai{std::move(jugement), std::move(attendu), obtenu.delai};
}

// A written case that ends well with some output, run again with its output on a full disk.
std::optional<Cas> disque_plein(const Cas& c, const Execution& attendu) {
  if (c.statut.value_or(attendu.statut) != 0 || c.sortie.value_or(attendu.sortie).empty()) return std::nullopt;
  Cas plein;
  plein.nom = "disque-plein";
  plein.decrit = "la sortie standard sur un disque plein : le programme le dit sur sa sortie d'erreur et par son code de retour, "
                 "comme le modèle (les arguments, les fichiers et l'entrée du cas " + c.nom + ")";
  plein.ligne = c.ligne;
  plein.arguments = c.arguments;
  plein.fichiers = c.fichiers;
  plein.entree = c.entree;
  for (const auto& etape : c.etapes) plein.entree += etape.second;
  plein.disque_plein = true;
  return plein;
}

// A failing drawn case made smaller: its counts and lengths halved while it still fails.
std::pair<Cas, Jugement> reduire(Verification& v, const Tirage& t, std::uint64_t graine, int k, Cas cas, Jugement jugement) {
  std::uint64_t taille = 0;
  tirer(t, graine, k, std::numeric_limits<std::uint64_t>::max(), &taille);
  const int reussis = v.reussis, echoues = v.echoues;
  for (std::uint64_t plafond = taille / 2; taille > 0; plafond /= 2) {
    std::uint64_t plus_petite = 0;
    const Cas essai = tirer(t, graine, k, plafond, &plus_petite);
    if (plus_petite < taille) {
      auto vu = essayer(v, essai);
      if (!vu || vu->jugement.fautes.empty()) break;
      cas = essai;
      jugement = std::move(vu->jugement);
      taille = plus_petite;
    }
    if (plafond == 0) break;
  }
  // The tries are not cases of the table.
  v.reussis = reussis;
  v.echoues = echoues;
  return {cas, jugement};
}

// The cases drawn from each input space of the table: the first failing one of each reported,
// made smaller, with the lines that write it in a table; the others counted.
void tirer_les_cas(Verification& v, const Table& table, std::uint64_t graine) {
  bool echec = false;
  for (const auto& t : table.tirages) {
    int autres = 0;
    bool signale = false;  // its first failing case reported
    for (int k = 1; k <= t.fois; ++k) {
      const Cas c = tirer(t, graine, k);
      auto vu = essayer(v, c);
      if (!vu || vu->jugement.fautes.empty()) continue;
      if (signale) {
        ++autres;
        continue;
      }
      signale = echec = true;
      // A program that hangs would wait for the time limit at each try, and at each draw.
      if (vu->delai) {
        rapporter(c, vu->jugement);
        if (k < t.fois) std::printf("  les autres cas tirés de %s ne sont pas lancés : chacun attendrait le délai\n", t.nom.c_str());
        break;
      }
      const auto [petit, jugement] = reduire(v, t, graine, k, c, std::move(vu->jugement));
      rapporter(petit, jugement);
      const std::string lignes = en_table(petit);
      // A case of a megabyte is no text to paste: the option that writes the drawn cases gives it.
      if (lignes.size() > 20000) {
        std::printf("  ses lignes de table font %zu octets : --graine %llu --tirages les écrit\n", lignes.size(),
                    static_cast<unsigned long long>(graine));
        continue;
      }
      std::printf("  à coller dans une table :\n");
      for (std::size_t debut = 0; debut < lignes.size();) {
        const std::size_t fin = lignes.find('\n', debut);
        std::printf("    %s\n", lignes.substr(debut, fin - debut).c_str());
        debut = fin + 1;
      }
    }
    if (autres > 0) std::printf("  et %d autre%s cas tiré%s de %s échoue%s aussi\n", autres, autres > 1 ? "s" : "",
                                autres > 1 ? "s" : "", t.nom.c_str(), autres > 1 ? "nt" : "");
  }
  if (echec) std::printf("  (cas tirés avec la graine %llu : --graine %llu les tire à nouveau)\n",
                         static_cast<unsigned long long>(graine), static_cast<unsigned long long>(graine));
}

// The drawn cases as table lines, none run.
void montrer_tirages(const Table& table, std::uint64_t graine) {
  for (const auto& t : table.tirages)
    for (int k = 1; k <= t.fois; ++k) std::printf("%s\n", en_table(tirer(t, graine, k)).c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    throw Impossible{"écriture impossible : " + std::string(std::strerror(errno))};
}

// How many cases failing the same way are reported whole; the others are said in one line.
constexpr std::size_t montres_pareils = 3;

// The cases that fail as those already reported do: said once, at the end, with their number.
struct Pareils {
  std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> par_motif;  // shown, the others
  std::vector<std::string> ordre;  // the motifs, in the order of their first case

  // Whether the case is to be reported whole.
  bool montrer(const Cas& cas, const Jugement& jugement) {
    auto [ou, nouveau] = par_motif.try_emplace(jugement.motif);
    if (nouveau) ordre.push_back(jugement.motif);
    auto& [montres, autres] = ou->second;
    (montres.size() < montres_pareils ? montres : autres).push_back(cas.nom);
    return autres.empty();
  }

  void dire() const {
    for (const auto& m : ordre) {
      const auto& [montres, autres] = par_motif.at(m);
      if (autres.empty()) continue;
      std::string noms;
      for (const auto& n : autres) noms += (noms.empty() ? "" : ", ") + n;
      std::printf("%zu autre%s cas échoue%s de la même façon que %s : %s\n", autres.size(), autres.size() > 1 ? "s" : "",
                  autres.size() > 1 ? "nt" : "", montres.front().c_str(), noms.c_str());
    }
  }
};

// Runs the whole table and writes the report; the exit status.
int verifier(const Options& o) {
  if (o.bilan) return montrer_bilan(o);
  const Programme& programme = trouver_programme(o.programme);
  const fs::path fichier = fichier_de_cas(o, programme);
  const Table table = lire_table(fichier);
  if (o.indice) return montrer_indice(*o.exercice, *o.indice, programme, table);
  // The statement alone, to read before anything is written.
  if (!o.tirages && o.executable.empty()) {
    montrer_enonce(*o.exercice, programme, table);
    vider_le_rapport();
    return 0;
  }
  const fs::path executable = o.tirages ? fs::path() : trouver_executable(o.executable);
  // The model judges a drawn case; an exercise changes what the model does.
  if (o.exercice && !table.tirages.empty())
    throw Impossible{fichier.string() + ":" + std::to_string(table.tirages[0].ligne) + " : un exercice n'a pas de tirage, le modèle n'en est pas la solution"};
  if (o.tirages) {
    montrer_tirages(table, o.graine);
    return 0;
  }
  Verification v{trouver_modele(o, programme, table, fichier), executable, o.executable, fichier,
                 // Both runs see the same argv[0], as a learner types it in their folder.
                 std::string("./") + programme.nom, o.lanceur};
  if (std::string_view(programme.nom) == "Challenger")
    if (const std::string lieu = lieu_des_scores(executable); !lieu.empty())
      throw Impossible{"cet exécutable lit le fichier des scores à une place fixe, " + lieu +
                       ", et non celui que chaque cas prépare dans son dossier (le Challenger installé est ainsi) : "
                       "vérifiez une copie compilée seule, qui lit Fichiers/top10 de son dossier de travail"};
  if (o.exercice) montrer_enonce(*o.exercice, programme, table);
  // Every program says a lost output: in its own table (not an exercise's, nor a file of one's
  // own), one case that writes something is run again on a full disk.
  std::optional<Cas> plein;
  Pareils pareils;
  for (const auto& c : table.cas) {
    auto vu = essayer(v, c);
    if (!vu) continue;
    // Not from a case that the program did not end in time: it would wait as long again.
    if (!o.exercice && o.cas.empty() && !plein && !vu->delai) plein = disque_plein(c, vu->attendu);
    if (!vu->jugement.fautes.empty() && pareils.montrer(c, vu->jugement)) rapporter(c, vu->jugement);
  }
  if (plein)
    if (auto vu = essayer(v, *plein); vu && !vu->jugement.fautes.empty() && pareils.montrer(*plein, vu->jugement))
      rapporter(*plein, vu->jugement);
  pareils.dire();
  tirer_les_cas(v, table, o.graine);
  if (interruption != 0) throw Impossible{"interrompu"};
  std::printf("%d cas réussi%s, %d échoué%s\n", v.reussis, v.reussis > 1 ? "s" : "", v.echoues, v.echoues > 1 ? "s" : "");
  vider_le_rapport();
  if (v.modele_en_faute) return 2;
  // A record that cannot be written loses the record alone, not the verdict.
  if (o.exercice && v.echoues == 0) noter_reussite(std::string(programme.nom) + " " + std::to_string(*o.exercice));
  return v.echoues == 0 ? 0 : 1;
}

}  // namespace

}  // namespace verificateur

int main(int argc, char** argv) {
  using verificateur::Impossible;
  // A standard descriptor closed when the checker starts would be taken by one of its pipes,
  // which the child's dup2 onto the same number would then leave closed at the exec. Without its
  // standard output, no report can be written: said before anything runs.
  bool sans_sortie = false;
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0) {
      if (open("/dev/null", O_RDWR) != fd) return 2;
      sans_sortie = sans_sortie || fd == STDOUT_FILENO;
    }
  if (sans_sortie) {
    std::fputs("programmes-console-verifier: la sortie standard est fermée : le rapport ne peut pas être écrit\n", stderr);
    return 2;
  }
  // The system's reasons in the user's language and characters; the programs run in the C locale
  // all the same.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  // The report's lost writes are said, not a SIGPIPE; the children get it back.
  signal(SIGPIPE, SIG_IGN);
  // An interruption stops the program under test and removes its folder before the checker ends.
  if (!verificateur::ecouter_les_signaux()) {
    std::perror("programmes-console-verifier: pipe");
    return 2;
  }
  try {
    const verificateur::Options o = verificateur::options(argc, argv);
    if (o.aide) {
      std::fputs(verificateur::usage, stdout);
      return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
    }
    return verificateur::verifier(o);
  } catch (const Impossible& i) {
    std::fflush(stdout);
    // The checker ends by the signal that interrupted it, without leaving a core file.
    if (verificateur::interruption != 0) {
      const rlimit coeur{0, 0};
      setrlimit(RLIMIT_CORE, &coeur);
      signal(verificateur::interruption, SIG_DFL);
      raise(verificateur::interruption);
    }
    if (!i.message.empty())
      std::fprintf(stderr, "programmes-console-verifier: %s%s", i.message.c_str(), i.message.ends_with('\n') ? "" : "\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "programmes-console-verifier: %s\n", e.what());
    return 2;
  }
}
