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
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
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
    "usage : programmes-console-verifier [--exercice N] [--donnees DOSSIER] [--modeles DOSSIER]\n"
    "                                    [--delai SECONDES] [--emulateur MOT]...\n"
    "                                    [--emulateur-argv0 OPTION] PROGRAMME EXÉCUTABLE\n"
    "        programmes-console-verifier --exercice N [--indice N] PROGRAMME\n"
    "        programmes-console-verifier --bilan\n"
    "        programmes-console-verifier --aide\n";

struct Options {
  bool aide = false;
  bool bilan = false;
  std::optional<int> exercice;
  std::optional<int> indice;
  fs::path donnees, modeles;
  Lanceur lanceur;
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
    else if (a == "--indice") o.indice = nombre(99);
    else if (a == "--bilan") o.bilan = true;
    else if (a == "--donnees") o.donnees = valeur();
    else if (a == "--modeles") o.modeles = valeur();
    else if (a == "--delai") o.lanceur.delai = std::chrono::seconds(nombre(3600));
    else if (a == "--emulateur") o.lanceur.emulateur.push_back(valeur());
    else if (a == "--emulateur-argv0") o.lanceur.option_argv0 = valeur();
    else if (a == "--") {
      for (++i; i < argc; ++i) restes.emplace_back(argv[i]);
    } else if (a.size() > 1 && a[0] == '-') throw Impossible{"option inconnue : " + a + "\n" + usage};
    else restes.push_back(a);
  }
  if (o.aide) return o;
  if (o.indice && !o.exercice) throw Impossible{"l'option --indice va avec --exercice N\n" + std::string(usage)};
  // The record alone; an exercise's statement or hint without an executable; else a check.
  const std::size_t attendus = o.bilan ? 0 : o.exercice && (o.indice || restes.size() == 1) ? 1 : 2;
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
  if (laisse == table.cas.end()) return {};
  // Challenger's model lists the score file at its installed place, not the case's: its cases
  // say everything they judge.
  if (std::string_view(programme.nom) == "Challenger")
    throw Impossible{fichier.string() + ":" + std::to_string(laisse->ligne) +
                     " : un cas de Challenger donne lui-même sa sortie, son code de retour et sa sortie d'erreur"};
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

// The report is written, or the checker says it could not be.
void vider_le_rapport() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    throw Impossible{"écriture du rapport impossible : " + std::string(std::strerror(errno))};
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
    if (!tout_ecrit(cas)) attendu = executer(modele, argv0, cas, lanceur);
    obtenu = executer(executable, argv0, cas, lanceur);
    // Two runs of a random program draw the same values only within one second of the clock.
    if (!cas.hasard || obtenu.sortie == attendu.sortie || std::time(nullptr) == avant || essai + 1 == essais_hasard)
      return {attendu, obtenu};
  }
}

// Runs the whole table and writes the report; the exit status.
int verifier(const Options& o) {
  if (o.bilan) return montrer_bilan(o);
  const Programme& programme = trouver_programme(o.programme);
  const fs::path fichier = fichier_de_cas(o, programme);
  const Table table = lire_table(fichier);
  if (o.indice) return montrer_indice(*o.exercice, *o.indice, programme, table);
  // The statement alone, to read before anything is written.
  if (o.executable.empty()) {
    montrer_enonce(*o.exercice, programme, table);
    vider_le_rapport();
    return 0;
  }
  const fs::path executable = trouver_executable(o.executable);
  const fs::path modele = trouver_modele(o, programme, table, fichier);
  if (o.exercice) montrer_enonce(*o.exercice, programme, table);
  // Both runs see the same argv[0], as a learner types it in their folder.
  const std::string argv0 = std::string("./") + programme.nom;
  int reussis = 0, echoues = 0;
  bool modele_en_faute = false;
  for (const auto& c : table.cas) {
    const auto [attendu, obtenu] = executer_cas(modele, executable, argv0, c, o.lanceur);
    // A model that fails its own case gives nothing to compare with: the checker's fault.
    if (const std::string faute = tout_ecrit(c) ? "" : incident(attendu, o.lanceur); !faute.empty()) {
      std::fflush(stdout);
      std::fprintf(stderr, "programmes-console-verifier: le modèle %s échoue au cas %s (%s:%d) : %s\n",
                   modele.c_str(), c.nom.c_str(), fichier.c_str(), c.ligne, faute.c_str());
      modele_en_faute = true;
      ++echoues;
      continue;
    }
    const Jugement jugement = juger(c, attendu, obtenu, o.lanceur);
    if (jugement.fautes.empty()) {
      ++reussis;
      continue;
    }
    ++echoues;
    rapporter(c, jugement);
  }
  std::printf("%d cas réussi%s, %d échoué%s\n", reussis, reussis > 1 ? "s" : "", echoues, echoues > 1 ? "s" : "");
  vider_le_rapport();
  if (modele_en_faute) return 2;
  // A record that cannot be written loses the record alone, not the verdict.
  if (o.exercice && echoues == 0) noter_reussite(std::string(programme.nom) + " " + std::to_string(*o.exercice));
  return echoues == 0 ? 0 : 1;
}

}  // namespace

}  // namespace verificateur

int main(int argc, char** argv) {
  using verificateur::Impossible;
  // A standard descriptor closed when the checker starts would be taken by one of its pipes,
  // which the child's dup2 onto the same number would then leave closed at the exec.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd) return 2;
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
    if (verificateur::interruption != 0) {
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
