// The exercises, checked by the checker itself: each exercise's reference solution passes every
// case, and the unchanged model fails exactly the cases where the exercise changes what it does.
#include <gtest/gtest.h>

#include <chrono>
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
essai::Result verifier(const Exercice& e, const fs::path& executable) {
  const auto secondes = std::chrono::duration_cast<std::chrono::seconds>(essai::patience).count();
  std::vector<std::string> args = {"--delai", std::to_string(secondes)};
  if (!std::string_view(DONNEES).empty()) args.insert(args.end(), {"--donnees", DONNEES});
  for (const auto& mot : programs::emulator) args.insert(args.end(), {"--emulateur", mot});
  if (!programs::emulator.empty() && !programs::emulator_argv0.empty())
    args.insert(args.end(), {"--emulateur-argv0", programs::emulator_argv0});
  args.insert(args.end(), {"--exercice", std::to_string(e.numero), e.programme, executable.string()});
  return essai::run(solutions::verifier, {.args = args, .timeout = std::chrono::minutes(30)});
}

// The names of the cases that the report says failed: its lines "échec NOM : ...".
std::set<std::string> echoues(const std::string& rapport) {
  const std::string echec = "échec ";
  std::set<std::string> noms;
  std::istringstream lignes(rapport);
  for (std::string ligne; std::getline(lignes, ligne);)
    if (ligne.starts_with(echec)) noms.insert(ligne.substr(echec.size(), ligne.find(" : ") - echec.size()));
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
   {"paie-8,11", "paie-8,5", "paie-8,05", "paie-8,89", "paie-5,69", "paie-7,49", "paie-30000000", "le-plus-grand",
    "trop-d-euros", "invite", "virgule-seule"}},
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
  {"Challenger", 1, programs::challenger_seul, {"quatre-scores", "égalités", "onze-sur-douze", "négatifs"}},
  {"Challenger", 2, programs::challenger_seul,
   {"ajoute", "nom-court", "le-plus-petit", "le-plus-grand", "nouveau-fichier", "douzième", "un-argument",
    "nom-trop-long", "score-pas-un-nombre", "score-et-texte", "score-hors-plage"}},
  {"envers", 1, programs::envers, {"trois-mots", "accents", "espaces", "un-mot", "que-des-espaces", "deux-arguments"}},
  {"envers", 2, programs::envers, {"café", "été", "trois-octets", "quatre-octets"}},
  {"Variété", 1, programs::variete, {"dix-neuf-lignes"}},
  {"Debordement", 1, programs::debordement, {"65", "200", "321", "moins-1", "128", "zéro", "le-plus-petit", "invite"}},
  {"Extrémités", 1, programs::extremites, {"cinq-lignes"}},
  {"Poussière", 1, programs::poussiere, {"trois-lignes"}},
  {"Flopée", 1, programs::flopee, {"mille-cubes"}},
};

class Exercices : public testing::TestWithParam<Exercice> {};

TEST_P(Exercices, TheReferenceSolutionPassesEveryCase) {
  const Exercice& e = GetParam();
  const auto r = verifier(e, solutions::paths.at({e.programme, e.numero}));
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0) << r.out;
  const bool voyelle = std::string_view("AEIOUaeiou").find(e.programme[0]) != std::string_view::npos;
  EXPECT_TRUE(r.out.starts_with("Exercice " + std::to_string(e.numero) + (voyelle ? " d'" : " de ") + e.programme + " :\n  "))
      << r.out;
  EXPECT_EQ(echoues(r.out), std::set<std::string>{}) << r.out;
  EXPECT_TRUE(r.out.ends_with(", 0 échoué\n")) << r.out;
}

TEST_P(Exercices, TheModelFailsWhereTheExerciseChangesIt) {
  const Exercice& e = GetParam();
  const auto r = verifier(e, e.modele);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_EQ(echoues(r.out), e.echecs) << r.out;
  const std::string fin = std::to_string(e.echecs.size()) + (e.echecs.size() > 1 ? " échoués\n" : " échoué\n");
  EXPECT_TRUE(r.out.ends_with(fin)) << shown(r.out);
}

INSTANTIATE_TEST_SUITE_P(Chacun, Exercices, testing::ValuesIn(exercices), nom);

// A solution fallen into its exercise's trap, made from the reference solution by the build:
// the checker names the cases that show the mistake, and only those.
struct Piege {
  std::string nom;  // the executable, and the test's name
  std::string programme;
  int numero;
  std::set<std::string> echecs;
};

void PrintTo(const Piege& p, std::ostream* os) { *os << p.nom; }

const Piege pieges[] = {
  {"Monnaie-1-d-virgule-d", "Monnaie", 1, {"paie-8,5"}},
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
#if defined(__x86_64__) || defined(__aarch64__)
  // Elsewhere the upper half of the register may hold the int's sign, which gives the right
  // number by chance.
  {"Variete-1-int-pour-llu", "Variété", 1, {"dix-neuf-lignes"}},
#endif
};

class Pieges : public testing::TestWithParam<Piege> {};

TEST_P(Pieges, TheCheckerNamesTheCasesThatShowTheMistake) {
  const Piege& p = GetParam();
  const auto r = verifier({p.programme, p.numero, {}, {}}, fs::path(PIEGES) / p.nom);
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

}  // namespace
