// The exercises, checked by the checker itself: each exercise's reference solution passes every
// case, and the unchanged model fails exactly the cases where the exercise changes what it does;
// a pass, and only a pass, is noted in the learner's record. The statements, levels and hints,
// and the lists of the exercises, are read as text (ExercicesListe).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "programs.hpp"
#include "solutions.hpp"
#include "table.hpp"

namespace {

namespace fs = std::filesystem;
using essai::shown;

struct Exercice {
  std::string programme;
  int numero;
  fs::path modele;
  std::set<std::string> echecs;  // the cases that the unchanged model fails
};

void PrintTo(const Exercice& e, std::ostream* os) { *os << e.programme << '-' << e.numero; }

// GoogleTest takes only ASCII letters, digits and underscores in a name: Découpage_1.
std::string nom(const testing::TestParamInfo<Exercice>& info) {
  std::string s;
  for (const char c : info.param.programme) {
    // The first byte of é and è is dropped, the second becomes an e.
    if (c == '\xC3') continue;
    s += c == '\xA9' || c == '\xA8' ? 'e' : c;
  }
  return s + "_" + std::to_string(info.param.numero);
}

// The checker on `executable`, started as the other programs of this build are; the programs
// it runs in its turn are started through the same emulator. Each run of a case has the
// harness's time limit, which only a hang reaches: no case of an exercise, on its solution or
// on its model, waits for a prompt that does not come.
essai::Result verifier(const Exercice& e, const fs::path& executable, const fs::path& etat) {
  const auto secondes = std::chrono::duration_cast<std::chrono::seconds>(essai::patience).count();
  std::vector<std::string> args = {"--delai", std::to_string(secondes)};
  if (!std::string_view(DONNEES).empty()) args.insert(args.end(), {"--donnees", DONNEES});
  // The models too, which a checker started by a loader (i386's tests) cannot find from its own
  // path either.
  args.insert(args.end(), {"--modeles", programs::envers.parent_path().string()});
  for (const auto& mot : programs::emulator) args.insert(args.end(), {"--emulateur", mot});
  if (!programs::emulator.empty() && !programs::emulator_argv0.empty())
    args.insert(args.end(), {"--emulateur-argv0", programs::emulator_argv0});
  args.insert(args.end(), {"--exercice", std::to_string(e.numero), e.programme, executable.string()});
  // The record of the exercises passed goes to the test's own folder, not the user's.
  return essai::run(solutions::verifier, {.args = args, .env = {"XDG_STATE_HOME=" + etat.string()},
                                          .timeout = std::chrono::minutes(30)});
}

// The checker alone, on options that run no program: the statement, a hint, the record.
essai::Result verificateur(std::vector<std::string> args, const fs::path& etat = "/nonexistent") {
  if (!std::string_view(DONNEES).empty()) args.insert(args.begin(), {"--donnees", DONNEES});
  return essai::run(solutions::verifier, {.args = args, .env = {"XDG_STATE_HOME=" + etat.string()}});
}

// The lines of the record, as the checker keeps it under XDG_STATE_HOME.
std::vector<std::string> record(const fs::path& etat) {
  std::vector<std::string> lignes;
  std::istringstream flux(essai::read_file(etat / "programmes-console" / "reussis"));
  for (std::string ligne; std::getline(flux, ligne);) lignes.push_back(ligne);
  return lignes;
}

// The names of the cases that the report says failed: its lines "échec NOM : ...", and those it
// names at the end as failing the same way as one of them.
std::set<std::string> echoues(const std::string& rapport) {
  const std::string echec = "échec ", pareils = " de la même façon que ";
  std::set<std::string> noms;
  std::istringstream lignes(rapport);
  for (std::string ligne; std::getline(lignes, ligne);) {
    if (ligne.starts_with(echec)) noms.insert(ligne.substr(echec.size(), ligne.find(" : ") - echec.size()));
    if (const auto ou = ligne.find(pareils); ou != std::string::npos) {
      std::istringstream liste(ligne.substr(ligne.find(" : ", ou) + 3));
      for (std::string nom; std::getline(liste, nom, ',');) noms.insert(nom.substr(nom.find_first_not_of(' ')));
    }
  }
  return noms;
}

const std::vector<Exercice> exercices = {
  // Even a table already in order, or empty, ends with its count of moves.
  {"Singletons", 1, programs::singletons,
   {"trois-valeurs", "neuf-avant-dix", "négatives", "déjà-rangées", "à-l-envers", "une-valeur", "aucune", "invites"}},
  {"Singletons", 2, programs::singletons, {"un-refus", "deux-refus-de-suite", "même-nombre-autre-texte", "invites"}},
  {"Remplissage", 1, programs::remplissage,
   {"un-à-dix", "extrêmes", "mélange", "invites", "hors-plage", "pas-un-nombre", "fin-d-entrée"}},
  {"Feston", 1, programs::feston,
   {"graine-1", "graine-42", "graine-2026", "graine-négative", "invite", "pas-un-nombre"}},
  {"Découpage", 1, programs::decoupage,
   {"carré-puis-triangle", "autre-lettre", "majuscule", "fin-d-entrée", "lettre-et-hauteur", "négative",
    "deux-carrés"}},
  // The square and the menu are the model's.
  {"Découpage", 2, programs::decoupage, {"pyramide-3", "pyramide-1"}},
  // The model reads 8 of "8,11" and stops at the comma; "8," is then 8 euros, not a mistake.
  {"Monnaie", 1, programs::monnaie,
   {"paie-8,11", "paie-8,5", "paie-8,05", "paie-8,89", "paie-5,69", "paie-7,49", "paie-21474836,47", "paie-21474837",
    "paie-30000000", "le-plus-grand", "trop-d-euros", "invite", "virgule-seule"}},
  {"Monnaie", 2, programs::monnaie, {"paie-5.69", "paie-5.89", "paie-7.69"}},
  {"Foulées", 1, programs::foulees,
   {"piste-400", "piste-25-13-m", "piste-25-12-m", "piste-25-37-m", "piste-192", "piste-1",
    "piste-la-plus-longue", "distance-négative", "invites", "piste-nulle", "piste-négative", "pas-un-nombre"}},
  // A count that is no number, or the end of the input, ends both alike.
  {"Affluence", 1, programs::affluence,
   {"un-jour-en-tête", "égalité", "tous-négatifs", "vendredi", "tous-égaux", "le-plus-grand", "invites"}},
  {"doubleur", 1, programs::doubleur, {"deux-puissance-30", "le-plus-grand", "le-plus-petit", "sous-le-plus-petit"}},
  // 0.1, -3.75 and 5.53 come out the same from a float; 1e10 fails in both.
  {"telescopage", 1, programs::telescopage,
   {"16777217", "pi", "douze-décimales", "grand", "tout-petit", "le-plus-petit", "dix-sept-chiffres"}},
  {"quillard", 1, programs::quillard, {"ajoute", "plus-court", "deux-lignes", "entrée-vide"}},
  // Only a file named tkt is listed alike.
  {"numérotation", 1, programs::numerotation,
   {"deux-lignes", "sous-dossier", "ligne-longue", "fichier-vide", "sans-argument", "fichier-absent"}},
  // Lines of 78 bytes at most are one piece each, numbered alike.
  {"numérotation", 2, programs::numerotation, {"ligne-longue", "ligne-de-79", "très-longue", "sans-saut-final"}},
  // Its solution is the model: the exercise is to mend a shipped copy with a fault.
  {"numérotation", 3, programs::numerotation, {}},
  {"Challenger", 1, programs::challenger_seul, {"quatre-scores", "égalités", "onze-sur-douze", "négatifs"}},
  {"Challenger", 2, programs::challenger_seul,
   {"ajoute", "nom-court", "le-plus-petit", "le-plus-grand", "nouveau-fichier", "douzième", "un-argument",
    "nom-trop-long", "score-pas-un-nombre", "score-et-texte", "score-hors-plage"}},
  {"envers", 1, programs::envers, {"trois-mots", "accents", "espaces", "un-mot", "que-des-espaces", "deux-arguments"}},
  {"envers", 2, programs::envers, {"café", "été", "trois-octets", "quatre-octets"}},
  // Written again from its page: the model is its solution.
  {"envers", 3, programs::envers, {}},
  {"Variété", 1, programs::variete, {"dix-neuf-lignes"}},
  {"Debordement", 1, programs::debordement, {"65", "200", "321", "moins-1", "128", "zéro", "le-plus-petit", "invite"}},
  {"Extrémités", 1, programs::extremites, {"cinq-lignes"}},
  {"Poussière", 1, programs::poussiere, {"trois-lignes"}},
  {"Flopée", 1, programs::flopee, {"mille-cubes"}},
  // A prediction: the model writes its own lines, not those of the limit asked about.
  {"Flopée", 2, programs::flopee, {"limite-100"}},
  {"Poussière", 2, programs::poussiere, {"trois-lignes"}},
};

class Exercices : public testing::TestWithParam<Exercice> {};

TEST_P(Exercices, TheReferenceSolutionPassesEveryCase) {
  const Exercice& e = GetParam();
  const essai::Scratch etat;
  const auto r = verifier(e, solutions::paths.at({e.programme, e.numero}), etat.path());
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0) << r.out;
  const bool voyelle = std::string_view("AEIOUaeiou").find(e.programme[0]) != std::string_view::npos;
  // The heading gives the level, one to three stars.
  EXPECT_TRUE(r.out.starts_with("Exercice " + std::to_string(e.numero) + (voyelle ? " d'" : " de ") + e.programme + " (★"))
      << r.out;
  EXPECT_NE(r.out.find("★) :\n  "), std::string::npos) << r.out;
  EXPECT_EQ(echoues(r.out), std::set<std::string>{}) << r.out;
  EXPECT_TRUE(r.out.ends_with(", 0 échoué\n")) << r.out;
  // The pass is noted, once.
  EXPECT_EQ(record(etat.path()), std::vector<std::string>{e.programme + " " + std::to_string(e.numero)});
}

TEST_P(Exercices, TheModelFailsWhereTheExerciseChangesIt) {
  const Exercice& e = GetParam();
  const essai::Scratch etat;
  const auto r = verifier(e, e.modele, etat.path());
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, e.echecs.empty() ? 0 : 1) << r.out;
  EXPECT_EQ(echoues(r.out), e.echecs) << r.out;
  const std::string fin = std::to_string(e.echecs.size()) + (e.echecs.size() > 1 ? " échoués\n" : " échoué\n");
  EXPECT_TRUE(r.out.ends_with(fin)) << shown(r.out);
  // A failure writes nothing: not even the record's folder.
  if (!e.echecs.empty()) {
    EXPECT_TRUE(fs::is_empty(etat.path()));
  }
}

INSTANTIATE_TEST_SUITE_P(Chacun, Exercices, testing::ValuesIn(exercices), nom);

// A solution fallen into its exercise's trap, made from the reference solution by the build:
// the checker names the cases that show the mistake, and only those.
struct Piege {
  std::string nom;  // the executable, and the test's name
  std::string programme;
  int numero;
  std::set<std::string> echecs;
  bool script = false;  // a shell script, which no emulator starts
};

void PrintTo(const Piege& p, std::ostream* os) { *os << p.nom; }

const Piege pieges[] = {
  {"Monnaie-1-d-virgule-d", "Monnaie", 1, {"paie-8,5"}},
  // Past 21 474 836,47 euros the centimes wrap around: 0 coins.
  {"Monnaie-1-centimes-int", "Monnaie", 1, {"paie-21474837", "paie-30000000", "le-plus-grand"}},
  // The newline after each height brings the menu once more.
  {"Decoupage-1-c-sans-espace", "Découpage", 1,
   {"carré-puis-triangle", "autre-lettre", "majuscule", "fin-d-entrée", "lettre-et-hauteur", "négative", "deux-carrés"}},
  {"doubleur-1-somme-int", "doubleur", 1, {"deux-puissance-30", "le-plus-grand", "le-plus-petit", "sous-le-plus-petit"}},
  {"Affluence-1-record-a-zero", "Affluence", 1, {"égalité", "tous-négatifs", "tous-égaux"}},
  // On a track of 1 m, half of it is 0 m in integers: every distance makes a half lap more.
  {"Foulees-1-moitie-entiere", "Foulées", 1, {"piste-25-12-m", "piste-25-37-m", "piste-1"}},
  {"quillard-1-sans-o-append", "quillard", 1, {"ajoute", "plus-court", "deux-lignes"}},
  {"Remplissage-1-bordures", "Remplissage", 1, {"un-à-dix", "extrêmes", "mélange", "invites"}},
  {"numerotation-1-argv-nul", "numérotation", 1, {"sans-argument"}},
  // In the others each value moves one place at most.
  {"Singletons-1-une-par-valeur", "Singletons", 1, {"trois-valeurs", "négatives", "à-l-envers"}},
  {"Poussiere-1-ecart-float", "Poussière", 1, {"trois-lignes"}},
  {"telescopage-1-decimales-int", "telescopage", 1, {"douze-décimales", "dix-sept-chiffres"}},
  {"Debordement-1-char", "Debordement", 1, {"200", "moins-1", "128"}},
  // The copy shipped with the exercise that asks to find its fault, as the learner finds it.
  {"numerotation-3-faute", "numérotation", 3, {"deux-lignes", "une-ligne", "ligne-longue", "fichier-vide"}},
  {"envers-3-usage-sur-erreur", "envers", 3, {"sans-argument"}},
  // Predictions written as scripts, fallen into the trap their statements name.
  {"Flopee-2-comme-while", "Flopée", 2, {"limite-100"}, true},
  {"Poussiere-2-dixieme-exact", "Poussière", 2, {"trois-lignes"}, true},
#if defined(__x86_64__) || defined(__aarch64__)
  // Elsewhere the upper half of the register may hold the int's sign, which gives the right
  // number by chance.
  {"Variete-1-int-pour-llu", "Variété", 1, {"dix-neuf-lignes"}},
#endif
};

class Pieges : public testing::TestWithParam<Piege> {};

TEST_P(Pieges, TheCheckerNamesTheCasesThatShowTheMistake) {
  const Piege& p = GetParam();
  if (p.script && !programs::emulator.empty()) GTEST_SKIP() << "a script is not started by the emulator";
  const essai::Scratch etat;
  const auto r = verifier({p.programme, p.numero, {}, {}}, fs::path(PIEGES) / p.nom, etat.path());
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(echoues(r.out), p.echecs) << r.out;
}

std::string nom_de_piege(const testing::TestParamInfo<Piege>& info) {
  std::string s;
  for (const char c : info.param.nom) s += c == '-' ? '_' : c;
  return s;
}

INSTANTIATE_TEST_SUITE_P(Chacun, Pieges, testing::ValuesIn(pieges), nom_de_piege);

// Every exercise file of the source tree is in the table above, and has its solution.
TEST(ExercicesListe, EachCaseFileHasItsRowAndItsSolution) {
  std::set<std::pair<std::string, int>> fichiers;
  for (const auto& f : fs::directory_iterator(fs::path(SOURCES) / "verifier" / "exercices")) {
    if (f.path().extension() != ".cas") continue;
    const std::string base = f.path().stem().string();
    const auto tiret = base.rfind('-');
    fichiers.insert({base.substr(0, tiret), std::stoi(base.substr(tiret + 1))});
  }
  std::set<std::pair<std::string, int>> lignes;
  for (const auto& e : exercices) lignes.insert({e.programme, e.numero});
  std::set<std::pair<std::string, int>> resolus;
  for (const auto& [cle, chemin] : solutions::paths) resolus.insert(cle);
  EXPECT_EQ(fichiers, lignes);
  EXPECT_EQ(fichiers, resolus);
}

// The checker's page lists every exercise under EXERCICES, as « .B "Programme N" ».
TEST(ExercicesListe, TheCheckersPageListsEachOne) {
  std::istringstream page(essai::read_file(fs::path(SOURCES) / "man" / "programmes-console-verifier.1"));
  std::set<std::pair<std::string, int>> listes;
  bool dedans = false;
  for (std::string ligne; std::getline(page, ligne);) {
    if (ligne.starts_with(".SH")) dedans = ligne == ".SH EXERCICES";
    if (!dedans || !ligne.starts_with(".B \"") || !ligne.ends_with('"')) continue;
    const std::string titre = ligne.substr(4, ligne.size() - 5);
    const auto espace = titre.rfind(' ');
    listes.insert({titre.substr(0, espace), std::stoi(titre.substr(espace + 1))});
  }
  std::set<std::pair<std::string, int>> lignes;
  for (const auto& e : exercices) lignes.insert({e.programme, e.numero});
  EXPECT_EQ(listes, lignes);
}

// ---- The record of the exercises passed, and --bilan, which lists them in the order of study.

TEST(Bilan, OnlyAPassIsNotedOnceAndListed) {
  const essai::Scratch etat;
  const Exercice flopee{"Flopée", 1, programs::flopee, {}};
  EXPECT_EQ(verifier(flopee, programs::flopee, etat.path()).status, 1);
  EXPECT_TRUE(fs::is_empty(etat.path()));
  for (int fois = 0; fois < 2; ++fois) {
    const auto r = verifier(flopee, solutions::paths.at({"Flopée", 1}), etat.path());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
  }
  EXPECT_EQ(record(etat.path()), std::vector<std::string>{"Flopée 1"});
  const auto r = verificateur({"--bilan"}, etat.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out.starts_with("Exercices réussis : 1 sur " + std::to_string(exercices.size()) + "\n")) << r.out;
  EXPECT_NE(r.out.find("\n  réussi   Flopée 1 (★)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n  à faire  Variété 1 (★)\n"), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with("Le suivant : Variété 1 (★), que donne programmes-console-verifier --exercice 1 Variete\n")) << r.out;
}

// Without XDG_STATE_HOME, the record is under ~/.local/state.
TEST(Bilan, IsUnderHomeWithoutXdgStateHome) {
  const essai::Scratch maison;
  std::vector<std::string> args = {"--delai", "600"};
  if (!std::string_view(DONNEES).empty()) args.insert(args.end(), {"--donnees", DONNEES});
  for (const auto& mot : programs::emulator) args.insert(args.end(), {"--emulateur", mot});
  if (!programs::emulator.empty() && !programs::emulator_argv0.empty())
    args.insert(args.end(), {"--emulateur-argv0", programs::emulator_argv0});
  args.insert(args.end(), {"--exercice", "2", "Monnaie", solutions::paths.at({"Monnaie", 2}).string()});
  const auto r = essai::run(solutions::verifier, {.args = args, .env = {"XDG_STATE_HOME=", "HOME=" + maison.path().string()}});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(record(maison.path() / ".local" / "state"), std::vector<std::string>{"Monnaie 2"});
}

// A record that cannot be written (its folder's place is a file) is lost, and the verdict stays.
TEST(Bilan, AnUnwritableRecordLosesOnlyTheRecord) {
  const essai::Scratch dossier;
  const fs::path fichier = dossier.path() / "fichier";
  essai::write_file(fichier, "");
  const auto r = verifier({"Flopée", 1, programs::flopee, {}}, solutions::paths.at({"Flopée", 1}), fichier);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out.ends_with("1 cas réussi, 0 échoué\n")) << r.out;
  EXPECT_EQ(essai::read_file(fichier), "");
  const auto b = verificateur({"--bilan"}, fichier);
  EXPECT_EQ(b.status, 0) << b.err;
  EXPECT_TRUE(b.out.starts_with("Exercices réussis : 0 sur ")) << b.out;
}

// ---- Statements, levels and hints, read as text or asked of the checker without a program run.

// The heading of an exercise's case file: its level, its statement, its hints.
struct Entete {
  int niveau = 0;
  int niveaux = 0;  // how many "niveau" lines
  std::vector<std::string> enonce, indices;
};

Entete entete(const std::string& programme, int numero) {
  std::istringstream flux(essai::read_file(fs::path(SOURCES) / "verifier" / "exercices" /
                                           (programme + "-" + std::to_string(numero) + ".cas")));
  Entete e;
  for (std::string ligne; std::getline(flux, ligne) && !ligne.starts_with("cas ");) {
    if (ligne.starts_with("niveau ")) {
      e.niveau = std::atoi(ligne.c_str() + 7);
      ++e.niveaux;
    }
    if (ligne.starts_with("énoncé ")) e.enonce.push_back(ligne.substr(std::string_view("énoncé ").size()));
    if (ligne.starts_with("indice ")) e.indices.push_back(ligne.substr(7));
  }
  return e;
}

std::string etoiles(int niveau) {
  std::string s;
  for (int i = 0; i < niveau; ++i) s += "★";
  return s;
}

// Each statement says what to build, shows a run and names what to watch for; its remedy is
// in its hints, one to three, and its level is one to three stars.
TEST(ExercicesListe, EachHasItsLevelAStatementAndHints) {
  for (const auto& e : exercices) {
    SCOPED_TRACE(e.programme + " " + std::to_string(e.numero));
    const Entete t = entete(e.programme, e.numero);
    EXPECT_EQ(t.niveaux, 1);
    EXPECT_GE(t.niveau, 1);
    EXPECT_LE(t.niveau, 3);
    EXPECT_GE(t.indices.size(), 1u);
    EXPECT_LE(t.indices.size(), 3u);
    const auto commence = [&](std::string_view debut) {
      return std::any_of(t.enonce.begin(), t.enonce.end(), [&](const std::string& l) { return l.starts_with(debut); });
    };
    EXPECT_TRUE(commence("Changez ") || commence("Corrigez ") || commence("Trouvez la faute") || commence("Prédisez") ||
                commence("Écrivez "))
        << "what to build, predict or mend";
    EXPECT_NE(std::find_if(t.enonce.begin(), t.enonce.end(),
                           [](const std::string& l) { return l.find("Exemple") != std::string::npos; }),
              t.enonce.end());
    EXPECT_TRUE(commence("À surveiller : ")) << "what to watch for";
    EXPECT_FALSE(commence("Piège")) << "the remedy goes to the hints";
  }
}

// --indice N gives hint N, with no executable; past the last, the count, and status 2.
TEST(ExercicesListe, EachHintIsGivenAndNoMore) {
  for (const auto& e : exercices) {
    const Entete t = entete(e.programme, e.numero);
    const bool voyelle = std::string_view("AEIOUaeiou").find(e.programme[0]) != std::string_view::npos;
    const std::string nom = "l'exercice " + std::to_string(e.numero) + (voyelle ? " d'" : " de ") + e.programme;
    const auto compte = static_cast<int>(t.indices.size());
    for (int n = 1; n <= compte + 1; ++n) {
      SCOPED_TRACE(nom + ", indice " + std::to_string(n));
      const auto r = verificateur({"--exercice", std::to_string(e.numero), "--indice", std::to_string(n), e.programme});
      if (n <= compte) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, "Indice " + std::to_string(n) + " sur " + std::to_string(compte) + " de " + nom + " :\n  " +
                             t.indices[static_cast<std::size_t>(n - 1)] + "\n");
      } else {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(nom + " a " + std::to_string(compte) + " indice"), std::string::npos) << r.err;
      }
    }
  }
}

// The statement alone, before any program is written: its heading with the level, its lines.
TEST(ExercicesListe, TheStatementAloneNeedsNoExecutable) {
  for (const auto& e : exercices) {
    const Entete t = entete(e.programme, e.numero);
    const bool voyelle = std::string_view("AEIOUaeiou").find(e.programme[0]) != std::string_view::npos;
    std::string attendu = "Exercice " + std::to_string(e.numero) + (voyelle ? " d'" : " de ") + e.programme + " (" +
                          etoiles(t.niveau) + ") :\n";
    for (const auto& l : t.enonce) attendu += "  " + l + "\n";
    const auto r = verificateur({"--exercice", std::to_string(e.numero), e.programme});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, attendu + "\n");
  }
}

// The checker's page, the guide and --bilan give the exercises in one order, the order of
// study, each with its level: the page as « .B "Programme N" » then its stars, the guide as
// « Programme N (★) » in each program's entry.
TEST(ExercicesListe, ThePageTheGuideAndTheRecordFollowTheOrderOfStudy) {
  std::vector<std::string> page, guide, bilan;
  {
    std::istringstream flux(essai::read_file(fs::path(SOURCES) / "man" / "programmes-console-verifier.1"));
    bool dedans = false;
    std::string titre;
    for (std::string ligne; std::getline(flux, ligne);) {
      if (ligne.starts_with(".SH")) dedans = ligne == ".SH EXERCICES";
      if (!dedans) continue;
      if (ligne.starts_with(".B \"") && ligne.ends_with('"')) titre = ligne.substr(4, ligne.size() - 5);
      else if (!titre.empty()) {
        page.push_back(titre + " (" + ligne.substr(0, ligne.find("\\ ")) + ")");
        titre.clear();
      }
    }
  }
  {
    const std::string texte = essai::read_file(fs::path(SOURCES) / "man" / "programmes-console.7");
    std::istringstream flux(texte.substr(texte.find(".SS \"Un ordre d'étude\"")));
    for (std::string ligne; std::getline(flux, ligne) && !ligne.starts_with(".SS \"La");) {
      if (!ligne.starts_with("\\%Exercice")) continue;
      // Without the page's marks: \% (no hyphenation) and "\ " (a space that does not break).
      std::string reste;
      for (std::size_t i = ligne.find(": ") + 2; i < ligne.size(); ++i) {
        if (ligne[i] == '\\' && i + 1 < ligne.size() && (ligne[i + 1] == '%' || ligne[i + 1] == ' ')) {
          if (ligne[++i] == ' ') reste += ' ';
        } else {
          reste += ligne[i];
        }
      }
      reste.pop_back();  // the full stop
      for (std::size_t debut = 0;;) {
        const std::size_t puis = reste.find(" puis ", debut);
        guide.push_back(reste.substr(debut, puis - debut));
        if (puis == std::string::npos) break;
        debut = puis + 6;
      }
    }
  }
  {
    const auto r = verificateur({"--bilan"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream flux(r.out);
    for (std::string ligne; std::getline(flux, ligne);)
      if (ligne.starts_with("  à faire  ")) bilan.push_back(ligne.substr(std::string_view("  à faire  ").size()));
  }
  std::vector<std::string> fichiers;
  for (const auto& e : exercices)
    fichiers.push_back(e.programme + " " + std::to_string(e.numero) + " (" + etoiles(entete(e.programme, e.numero).niveau) + ")");
  EXPECT_EQ(page.size(), exercices.size());
  EXPECT_EQ(std::set<std::string>(page.begin(), page.end()), std::set<std::string>(fichiers.begin(), fichiers.end()));
  EXPECT_EQ(guide, page);
  EXPECT_EQ(bilan, page);
}

}  // namespace
