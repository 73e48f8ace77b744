// programmes-console-verifier, run as a learner runs it: on the suite's own programs, which must
// pass every case of their tables, and on wrong copies of them, which must fail with the line
// that names their mistake.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "programs.hpp"
#include "run.hpp"

namespace {

namespace fs = std::filesystem;

// The checker's arguments that start a program built for another machine as the tests start
// them, then `args`.
std::vector<std::string> with_emulator(const std::vector<std::string>& args) {
  std::vector<std::string> all;
  for (const auto& word : programs::emulator) all.insert(all.end(), {"--emulateur", word});
  if (!programs::emulator.empty()) all.insert(all.end(), {"--emulateur-argv0", programs::emulator_argv0});
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// Runs the checker on `executable` as `programme`, the models being the programs under test.
// Each case has the harness's time limit, which only a hang reaches, unless `more` sets another
// (a later --delai wins): its default, 10 s, is what a learner's idle machine needs, not an
// emulator on a loaded one.
essai::Result check(const std::string& programme, const fs::path& executable,
                    const std::vector<std::string>& more = {}, const std::string& data = DONNEES) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(essai::patience).count();
  std::vector<std::string> args = with_emulator({"--delai", std::to_string(seconds), "--donnees", data, "--modeles",
                                                 programs::monnaie.parent_path().string()});
  args.insert(args.end(), more.begin(), more.end());
  args.insert(args.end(), {programme, executable.string()});
  return essai::run(VERIFIER, {.args = args, .timeout = std::chrono::minutes(30)});
}

std::string last_line(const std::string& out) {
  const auto end = out.ends_with('\n') ? out.size() - 1 : out.size();
  const auto start = out.rfind('\n', end - 1);
  return out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// ---- Each program passes its own table: the model and the program are then the same.

struct Own {
  const char* test;  // the test's name, in ASCII
  const char* name;
  const fs::path* program;
};

void PrintTo(const Own& own, std::ostream* os) { *os << own.test; }

class OwnTable : public testing::TestWithParam<Own> {};

TEST_P(OwnTable, Passes) {
  const auto r = check(GetParam().name, *GetParam().program);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(last_line(r.out).ends_with(", 0 échoué")) << r.out;
}

// Challenger is checked as a learner's copy compiled alone, which lists the score file of its
// working folder, the case's.
INSTANTIATE_TEST_SUITE_P(Programs, OwnTable, testing::ValuesIn(std::vector<Own>{
  {"Singletons", "Singletons", &programs::singletons}, {"Remplissage", "Remplissage", &programs::remplissage},
  {"Feston", "Feston", &programs::feston}, {"Decoupage", "Découpage", &programs::decoupage},
  {"Monnaie", "Monnaie", &programs::monnaie}, {"Foulees", "Foulées", &programs::foulees},
  {"Affluence", "Affluence", &programs::affluence}, {"doubleur", "doubleur", &programs::doubleur},
  {"telescopage", "telescopage", &programs::telescopage}, {"quillard", "quillard", &programs::quillard},
  {"numerotation", "numérotation", &programs::numerotation}, {"Challenger", "Challenger", &programs::challenger_seul},
  {"envers", "envers", &programs::envers}, {"Variete", "Variété", &programs::variete},
  {"Debordement", "Debordement", &programs::debordement}, {"Extremites", "Extrémités", &programs::extremites},
  {"Poussiere", "Poussière", &programs::poussiere}, {"Flopee", "Flopée", &programs::flopee},
}), [](const testing::TestParamInfo<Own>& p) { return std::string(p.param.test); });

// ---- Wrong copies, each failing with the line that names its mistake

struct Wrong {
  const char* name;       // the copy, as CMake built it
  const char* programme;  // the table it is checked against
  const char* line;       // a line of the report
  std::vector<std::string> options{};
  const char* instead = nullptr;  // the line that may stand for it on an emulator
  // The start of a line that stands for it: a copy whose mistake is undefined behaviour (a
  // crash or a wrong output, as the machine makes it) fails a drawn case of this space.
  const char* starts = nullptr;
};

void PrintTo(const Wrong& wrong, std::ostream* os) { *os << wrong.name; }

class WrongCopy : public testing::TestWithParam<Wrong> {};

TEST_P(WrongCopy, Fails) {
  const auto& w = GetParam();
  const auto r = check(w.programme, fs::path(MUTANTS) / w.name, w.options);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  const auto has = [&](const char* line) {
    return line != nullptr && ("\n" + r.out).find(std::string("\n") + line + "\n") != std::string::npos;
  };
  const bool starts = w.starts != nullptr && ("\n" + r.out).find(std::string("\n") + w.starts) != std::string::npos;
  EXPECT_TRUE(has(w.line) || has(w.instead) || starts) << "no line: " << (w.line ? w.line : w.starts) << "\nin:\n" << r.out;
  EXPECT_TRUE(last_line(r.out).find(" échoué") != std::string::npos) << r.out;
}

// qemu-sh4 may run abort's last resort, a trap instruction, before it delivers the SIGABRT.
#if defined(__sh__)
constexpr const char* abort_sh4 = "échec abc : le programme a été tué par le signal SIGILL (instruction illégale)";
#else
constexpr const char* abort_sh4 = nullptr;
#endif

// qemu-sh4 does not act on a signal that a process sends itself: a program's SIGSTOP, the
// checker's own stop at Ctrl-Z and the signal it ends by, once its program is killed, are lost.
#if defined(__sh__)
constexpr bool self_signals_arrive = false;
#else
constexpr bool self_signals_arrive = true;
#endif

// A short limit reaches only the copies that wait: the models of Poussière and Foulées, run on
// the full disk and the drawn cases, end far within it. A copy that hangs waits once a written
// case and once an input space.
INSTANTIATE_TEST_SUITE_P(Mutants, WrongCopy, testing::ValuesIn(std::vector<Wrong>{
  {"Monnaie_sans_vidage", "Monnaie",
   "échec invite : l'invite « Combien avez vous payé ? : » n'est pas apparue en 10 s : le programme attend "
   "sa réponse sans l'avoir affichée (fflush(stdout) avant de lire ?)", {"--delai", "10"}},
  {"doubleur_d_large", "doubleur", "échec double--7 : le code de retour est 1 au lieu de 0"},
  {"doubleur_d_replie", "doubleur", "échec hors-plage-loin : le code de retour est 0 au lieu de 1"},
  {"Affluence_double", "Affluence",
   "échec moyenne-100-200-300-400-501 : la sortie diffère à la ligne 1, colonne 162 (octet 162)"},
  {"telescopage_saut", "telescopage", "échec reel-3.75 : la sortie a un saut de ligne de trop à la fin"},
  {"envers_statut", "envers", "échec sans-argument : le code de retour est 2 au lieu de 1"},
  {"quillard_tampon", "quillard",
   "échec d-un-coup : le fichier copie continue après la fin attendue, à la ligne 3, colonne 1 (octet 9)"},
  // The prompt it shows is named, not taken for a missing flush.
  {"Foulees_autre_invite", "Foulées",
   "échec conversation : l'invite « Entrez une distance en mètres :\\s » n'est pas apparue en 2 s : le "
   "programme a écrit « Distance :\\s » depuis son départ, puis plus rien", {"--delai", "2"}},
  {"Poussiere_attente", "Poussière", "échec douze-decimales : le programme ne s'est pas terminé en 3 s", {"--delai", "3"}},
  // Its run on a full disk, where no output bound stops it, ends at the time limit.
  {"Poussiere_flot", "Poussière", "échec douze-decimales : le programme a écrit plus de 1 Mio : il a été arrêté",
   {"--delai", "5"}},
  {"envers_abort", "envers",
   "échec abc : le programme a été tué par le signal SIGABRT (arrêt demandé par le programme : abort ou assert)", {},
   abort_sh4},
  // What the written cases let through. Values past the end of a small array, and an argument
  // longer than a buffer: the drawn cases hold more than either.
  {"Singletons_tableau_10", "Singletons", nullptr, {}, nullptr, "échec tirage-valeurs-"},
  {"Singletons_tableau_100", "Singletons", nullptr, {}, nullptr, "échec tirage-valeurs-"},
  {"envers_tampon_64", "envers", nullptr, {}, nullptr, "échec tirage-texte-"},
  {"envers_tampon_256", "envers", nullptr, {}, nullptr, "échec tirage-texte-"},
  // A file's permissions, and its bytes past the first mebibyte.
  {"quillard_0644", "quillard", "échec entree-vide : le fichier copie a les droits 0644 au lieu de 0600"},
  {"quillard_fin", "quillard", "échec tirage-gros-1 : le fichier copie diffère à l'octet 1114368"},
  // A full disk said by nothing.
  {"Flopee_sans_verification", "Flopée", "échec disque-plein : le code de retour est 0 au lieu de 1"},
  // A file that the program only reads, removed or emptied.
  {"numerotation_efface", "numérotation", "échec deux-lignes : le fichier tkt a disparu, il devait seulement être lu"},
  {"Challenger_vide", "Challenger",
   "échec quatre-mille-deux-cents : le fichier Fichiers/top10, qui devait seulement être lu, s'arrête trop tôt, à la "
   "ligne 1, colonne 1 (octet 1)"},
}), [](const testing::TestParamInfo<Wrong>& p) { return std::string(p.param.name); });

// ---- The report's rendering of bytes

// A data folder of its own, with one case file.
struct Data {
  essai::Scratch scratch;
  Data(const std::string& file, const std::string& text) {
    fs::create_directories((scratch.path() / file).parent_path());
    essai::write_file(scratch.path() / file, text);
  }
  std::string path() const { return scratch.path().string(); }
};

// ---- The drawn cases

// The cases that the checker draws from a table, written as table lines.
std::string drawn(const std::string& programme, const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = more;
  args.insert(args.end(), {"--donnees", DONNEES, "--tirages", programme});
  const auto r = essai::run(VERIFIER, {.args = args});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return r.out;
}

// A seed draws the same cases every time and on every machine: the generator is the checker's
// own, and these are its first draws with the default seed.
TEST(Drawn, TheSameSeedDrawsTheSameCases) {
  const std::string cases = drawn("Foulées");
  EXPECT_TRUE(cases.starts_with("cas tirage-distance-1\n  décrit une distance tirée sur toute la plage des 32 bits, petite, "
                                "ou au-delà\n  entrée -734798710\\n\n\ncas tirage-distance-2\n")) << cases;
  EXPECT_NE(cases.find("\ncas tirage-distance-3\n  décrit une distance tirée sur toute la plage des 32 bits, petite, ou "
                       "au-delà\n  entrée 2140\\n\n\n"), std::string::npos) << cases;
  EXPECT_EQ(drawn("Foulées", {"--graine", "20270101"}), cases);
  EXPECT_EQ(drawn("envers", {"--graine", "7"}), drawn("envers", {"--graine", "7"}));
  EXPECT_NE(drawn("envers", {"--graine", "8"}), drawn("envers", {"--graine", "7"}));
}

// The lines that a failing drawn case gives are a table: pasted into one, the case fails again on
// the wrong copy and passes on the model. Its bytes of every sort go through the escapes.
TEST(Drawn, AFailingCaseGivesItsTableLines) {
  const auto r = check("envers", fs::path(MUTANTS) / "envers_tampon_64");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  const auto at = r.out.find("  à coller dans une table :\n");
  ASSERT_NE(at, std::string::npos) << r.out;
  std::istringstream lines(r.out.substr(at));
  std::string line, table;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.starts_with("    ")) table += line + "\n";
  EXPECT_TRUE(table.starts_with("    cas tirage-texte-")) << table;
  // Made smaller: the argument under 5000 bytes, yet longer than the buffer.
  const Data data("cas/envers.cas", table);
  const auto again = check("envers", fs::path(MUTANTS) / "envers_tampon_64", {}, data.path());
  EXPECT_EQ(again.status, 1) << again.out << again.err;
  EXPECT_TRUE(again.out.starts_with(table.substr(4, table.find('\n') - 4).replace(0, 3, "échec") + " : ")) << again.out;
  const auto model = check("envers", programs::envers, {}, data.path());
  EXPECT_EQ(model.status, 0) << model.out << model.err;
}

struct Shown {
  const char* name;
  std::string sortie;  // the expected output, as the case file writes it
  std::string block;   // how the report shows it
};

void PrintTo(const Shown& shown, std::ostream* os) { *os << shown.name; }

class Rendering : public testing::TestWithParam<Shown> {};

// envers writes zzz: whatever the case expects is shown beside it.
TEST_P(Rendering, OfTheExpectedOutput) {
  const Data data("cas/envers.cas", "cas montre\n  argument zzz\n  entrée a b\\s\\n\n  sortie " + GetParam().sortie + "\n");
  const auto r = check("envers", programs::envers, {}, data.path());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("  entrée : a b \\n\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  attendu :\n" + GetParam().block + "  obtenu :\n    | zzz\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Bytes, Rendering, testing::ValuesIn(std::vector<Shown>{
  {"accents", "été à Noël\\n", "    | été à Noël\n"},
  {"nul", "a\\0b\\n", "    | a\\0b\n"},
  {"no_final_newline", "fin", "    | fin\n    (sans saut de ligne à la fin)\n"},
  {"trailing_spaces", "deux espaces\\s\\s\\n", "    | deux espaces\\s\\s\n"},
  {"controls", "\\x01\\t\\\\\\x7F\\n", "    | \\x01\\t\\\\\\x7F\n"},
  {"invalid_utf8", "\\xC3(\\xE9t\\xC3\\xA9\\n", "    | \\xC3(\\xE9té\n"},
  // A combining accent (a score's bytes CD 81, or the mark of a decomposed é) would sit on the
  // quote or the space before it; a zero-width space would not be seen.
  {"combining_and_invisible", "\\xCD\\x81\\x01e\\xCC\\x81t\\xE2\\x80\\x8B\\xC3\\xA9\\n", "    | \\xCD\\x81\\x01e\\xCC\\x81t\\xE2\\x80\\x8Bé\n"},
  {"lines", "un\\n\\ntrois\\n", "    | un\n    | \n    | trois\n"},
  {"empty_last_line", "un\\n\\n", "    | un\n    | \n"},
  {"newline_alone", "\\n", "    | \n"},
  {"empty", "", "    (rien)\n"},
}), [](const testing::TestParamInfo<Shown>& p) { return std::string(p.param.name); });

TEST(Report, SaysANewlineMissingOrTooMany) {
  const Data missing("cas/envers.cas", "cas manque\n  argument zzz\n  sortie zzz\\n\\n\n");
  EXPECT_NE(check("envers", programs::envers, {}, missing.path()).out.find("échec manque : la sortie n'a pas le saut de ligne final\n"), std::string::npos);
  const Data extra("cas/envers.cas", "cas trop\n  argument zzz\n  sortie zzz\n");
  EXPECT_NE(check("envers", programs::envers, {}, extra.path()).out.find("échec trop : la sortie a un saut de ligne de trop à la fin\n"), std::string::npos);
}

// When the output and a file both differ, the file's blocks bear its name, apart from the output's.
TEST(Report, NamesTheFileBesideTheOutput) {
  const Data data("cas/quillard.cas", "cas deux\n  argument copie\n  entrée ab\\n\n  sortie zzz\n  résultat copie ax\\n\n");
  const auto r = check("quillard", programs::quillard, {}, data.path());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("  attendu :\n    | zzz\n    (sans saut de ligne à la fin)\n  obtenu :\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("échec deux : le fichier copie diffère à la ligne 1, colonne 2 (octet 2)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  fichier copie attendu :\n    | ax\n  fichier copie obtenu :\n    | ab\n"), std::string::npos) << r.out;
}

// A word that standard error must hold: its absence is said, with the message that came instead.
TEST(Report, SaysAWordMissingFromStandardError) {
  const Data data("cas/quillard.cas", "cas a\n  sortie\n  statut 1\n  erreur contient sans\\snom\n"
                                      "cas b\n  sortie\n  statut 1\n  erreur contient <file>\n");
  const auto r = check("quillard", programs::quillard, {}, data.path());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(("\n" + r.out).find("\néchec a : la sortie d'erreur ne contient pas « sans nom » : « Usage: ./quillard <file> »\n"),
            std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("échec b"), std::string::npos) << r.out;
  EXPECT_EQ(last_line(r.out), "1 cas réussi, 1 échoué");
}

// A report whose reader has gone stops at the first case it cannot write: the cases after it are
// not run, and the status says the report is cut short, without a message (the reader chose to
// stop). The executable, a script that counts its runs, is started without an emulator.
TEST(Report, StopsWhenItsReaderHasGone) {
  if (!programs::emulator.empty()) GTEST_SKIP() << "the counting script cannot run under an emulator";
  essai::Scratch scratch;
  const fs::path runs = scratch.path() / "runs";
  const fs::path script = scratch.path() / "compte";
  essai::write_file(script, "#!/bin/sh\necho run >> '" + runs.string() + "'\n");
  fs::permissions(script, fs::perms::owner_all);
  const Data data("cas/envers.cas", "cas a\n  sortie a\ncas b\n  sortie b\ncas c\n  sortie c\n");
  std::vector<std::string> args = {"--donnees", data.path(), "envers", script.string()};
  const auto r = essai::run(VERIFIER, {.args = args, .reader_leaves_after = 0});
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(essai::read_file(runs), "run\n");
}

// A program killed by a signal, or stopped at the time limit, is shown with what it wrote before:
// where it had got to. The executables are scripts, started without an emulator.
TEST(Report, ShowsWhatACrashedProgramWrote) {
  if (!programs::emulator.empty()) GTEST_SKIP() << "the scripts cannot run under an emulator";
  essai::Scratch scratch;
  const fs::path crash = scratch.path() / "plante", endless = scratch.path() / "boucle";
  essai::write_file(crash, "#!/bin/sh\necho 77\nkill -SEGV $$\n");
  essai::write_file(endless, "#!/bin/sh\nseq 1 20\nexec sleep 60\n");
  fs::permissions(crash, fs::perms::owner_all);
  fs::permissions(endless, fs::perms::owner_all);
  const Data data("cas/envers.cas", "cas a\n  sortie a\n");
  auto r = essai::run(VERIFIER, {.args = {"--donnees", data.path(), "envers", crash.string()}});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("échec a : le programme a été tué par le signal SIGSEGV (accès à une adresse mémoire interdite)\n"),
            std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  sortie avant l'arrêt :\n    | 77\n"), std::string::npos) << r.out;
  // A long output by its last four lines.
  r = essai::run(VERIFIER, {.args = {"--donnees", data.path(), "--delai", "1", "envers", endless.string()}});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("échec a : le programme ne s'est pas terminé en 1 s\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  sortie avant l'arrêt (lignes 17 à 20) :\n    | 17\n    | 18\n    | 19\n    | 20\n"), std::string::npos) << r.out;
}

// Data, a file of records or bytes that are no text, is shown as a dump: each line the offset of its
// first byte in decimal, sixteen bytes in hexadecimal, those that are printable ASCII as themselves;
// and the difference is said by its byte. A text with a stray byte stays a line (Bytes/Rendering).
TEST(Report, ShowsDataAsADump) {
  const std::string records = "\\xC8\\0\\0\\0ANA\\x2C\\x01\\0\\0BOB\\x90\\x01\\0\\0ZOE";
  const Data data("cas/quillard.cas", "cas donnees\n  argument copie\n  entrée " + records + "\n"
                                      "  résultat copie " + records + "\\x01\n");
  const auto r = check("quillard", programs::quillard, {}, data.path());
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("échec donnees : le fichier copie s'arrête trop tôt, à l'octet 22\n"), std::string::npos) << r.out;
  const std::string dump = "    0000000  c8 00 00 00 41 4e 41 2c 01 00 00 42 4f 42 90 01  ....ANA,...BOB..\n"
                           "    0000016  00 00 5a 4f 45";
  // The last line's missing bytes leave their three columns blank.
  const std::string short_by_11 = std::string(11 * 3 + 2, ' ') + "..ZOE\n";
  EXPECT_NE(r.out.find("  entrée :\n" + dump + short_by_11), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  fichier copie attendu :\n" + dump + " 01" + std::string(10 * 3 + 2, ' ') + "..ZOE.\n"
                       "  fichier copie obtenu :\n" + dump + short_by_11),
            std::string::npos) << r.out;
}

// A long output is shown from two lines before its first difference.
TEST(Report, ShowsALongOutputNearItsDifference) {
  std::string table = "cas cubes\n";
  std::size_t before = 0;  // the bytes of the lines before the changed one
  for (int i = 0; i <= 1000; ++i) {
    table += "  sortie " + std::to_string(i == 500 ? 7 : i * i * i) + "\\n\n";
    if (i < 500) before += std::to_string(i * i * i).size() + 1;
  }
  const Data data("cas/Flopée.cas", table);
  const auto r = check("Flopée", programs::flopee, {}, data.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("échec cubes : la sortie diffère à la ligne 501, colonne 1 (octet " + std::to_string(before + 1) + ")\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  attendu (lignes 499 à 502) :\n    | 123505992\n    | 124251499\n    | 7\n    | 125751501\n"
                       "  obtenu (lignes 499 à 502) :\n    | 123505992\n    | 124251499\n    | 125000000\n    | 125751501\n"),
            std::string::npos) << r.out;
  // The full disk is the other case.
  EXPECT_EQ(last_line(r.out), "1 cas réussi, 1 échoué");
}

// ---- An exercise: its statement, then its cases; what a case leaves out is the model's.

TEST(Exercise, ShowsItsStatementAndRunsItsCases) {
  const Data data("exercices/envers-1.cas",
                  "énoncé Retourner le texte deux fois.\nénoncé Une seconde ligne.\n"
                  "cas double\n  argument ab\n  sortie baba\\n\n"
                  "cas sans-argument\n");
  const auto r = check("envers", programs::envers, {"--exercice", "1"}, data.path());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(r.out.starts_with("Exercice 1 d'envers :\n  Retourner le texte deux fois.\n  Une seconde ligne.\n\n")) << r.out;
  EXPECT_NE(r.out.find("échec double : la sortie diffère à la ligne 1, colonne 3 (octet 3)\n"), std::string::npos) << r.out;
  EXPECT_EQ(last_line(r.out), "1 cas réussi, 1 échoué");
}

// The statement alone, before there is a program to check.
TEST(Exercise, ItsStatementAlone) {
  const Data data("exercices/envers-1.cas", "énoncé Retourner le texte deux fois.\ncas double\n  argument ab\n");
  const auto r = essai::run(VERIFIER, {.args = with_emulator({"--donnees", data.path(), "--exercice", "1", "envers"})});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Exercice 1 d'envers :\n  Retourner le texte deux fois.\n\n");
  EXPECT_EQ(r.err, "");
}

// One's own case file, named by one option.
TEST(Report, ACaseFileOfOnesOwn) {
  essai::Scratch scratch;
  const fs::path own = scratch.path() / "mes cas.cas";
  essai::write_file(own, "cas mien\n  argument abc\n  sortie cba\\n\n");
  const auto r = check("envers", programs::envers, {"--cas", own.string()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "1 cas réussi, 0 échoué\n");
}

// Many cases that fail the same way, at another column each: the first three are shown, the
// others named in one line.
TEST(Report, CasesFailingTheSameWaySaidOnce) {
  std::string table;
  for (const std::string word : {"un", "deux", "trois", "quatre", "cinq", "six"})
    table += "cas " + word + "\n  argument " + word + "\n  sortie " + std::string(word.rbegin(), word.rend()) + "!\\n\n";
  const Data data("cas/envers.cas", table);
  const auto r = check("envers", programs::envers, {}, data.path());
  EXPECT_EQ(r.status, 1) << r.err;
  for (const std::string shown : {"un", "deux", "trois"})
    EXPECT_NE(r.out.find("échec " + shown + " : la sortie diffère à la ligne 1, colonne " + std::to_string(shown.size() + 1)),
              std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("échec quatre"), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with("3 autres cas échouent de la même façon que un : quatre, cinq, six\n1 cas réussi, 6 échoués\n")) << r.out;
}

// A report that cannot be written is said before any case runs.
TEST(Report, StandardOutputClosed) {
  std::vector<std::string> args = with_emulator({"--donnees", DONNEES, "Poussière", programs::poussiere.string()});
  const auto r = essai::run(VERIFIER, {.args = args, .out = essai::Stream::closed});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "programmes-console-verifier: la sortie standard est fermée : le rapport ne peut pas être écrit\n");
}

// The installed Challenger lists the score file at its fixed place, not the case's: it is said in
// one line, and a copy compiled alone is asked for.
TEST(Report, TheInstalledChallenger) {
  const auto r = check("Challenger", programs::challenger);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("programmes-console-verifier: cet exécutable lit le fichier des scores à une place fixe, /")) << r.err;
  EXPECT_NE(r.err.find("vérifiez une copie compilée seule, qui lit Fichiers/top10 de son dossier de travail\n"), std::string::npos) << r.err;
}

// ---- Usage errors: status 2, a line on standard error, no report

struct Usage {
  const char* name;
  std::vector<std::string> args;
  std::string said;             // in the message
  std::string table = "";       // cas/envers.cas of a data folder of its own, if not empty
  std::string file = "cas/envers.cas";  // or this file
};

void PrintTo(const Usage& usage, std::ostream* os) { *os << usage.name; }

class UsageError : public testing::TestWithParam<Usage> {};

TEST_P(UsageError, Status2) {
  const auto& u = GetParam();
  const Data data(u.file, u.table.empty() ? "cas a\n  argument a\n" : u.table);
  std::vector<std::string> args = with_emulator({"--donnees", data.path(), "--modeles", programs::envers.parent_path().string()});
  args.insert(args.end(), u.args.begin(), u.args.end());
  for (auto& a : args)
    if (a == "ENVERS") a = programs::envers.string();
  const auto r = essai::run(VERIFIER, {.args = args});
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("programmes-console-verifier: ")) << r.err;
  EXPECT_NE(r.err.find(u.said), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Table, UsageError, testing::ValuesIn(std::vector<Usage>{
  {"no_argument", {}, "il faut un programme et un exécutable\nusage : programmes-console-verifier"},
  {"one_argument", {"envers"}, "il faut un programme et un exécutable\nusage : programmes-console-verifier"},
  {"unknown_program", {"Inconnu", "ENVERS"}, "programme inconnu : « Inconnu »"},
  // A file that is not there is said with the system's reason, not as one that cannot run.
  {"missing_executable", {"envers", "/nulle/part"}, "« /nulle/part » : "},
  {"directory", {"envers", "/"}, "« / » n'est pas un fichier exécutable"},
  {"unknown_option", {"--vite", "envers", "ENVERS"}, "option inconnue : --vite"},
  {"bad_exercise_number", {"--exercice", "zéro", "envers", "ENVERS"}, "l'option --exercice attend un nombre"},
  {"no_such_exercise", {"--exercice", "3", "envers", "ENVERS"}, "pas d'exercice 3 pour envers"},
  {"no_exercise_at_all", {"--exercice", "1", "envers", "ENVERS"}, "il n'en a aucun"},
  {"unknown_key", {"envers", "ENVERS"}, "cas/envers.cas:2 : clé inconnue « sorite »", "cas a\n  sorite a\n"},
  {"bad_escape", {"envers", "ENVERS"}, "cas/envers.cas:3 : séquence inconnue \\q", "cas a\n\n  sortie a\\q\n"},
  {"short_hex", {"envers", "ENVERS"}, "cas/envers.cas:2 : \\x attend deux chiffres hexadécimaux", "cas a\n  sortie \\x4\n"},
  {"outside_a_case", {"envers", "ENVERS"}, "cas/envers.cas:1 : « sortie » hors d'un cas", "sortie a\n"},
  {"twice_the_same_case", {"envers", "ENVERS"}, "le cas a est déjà à la ligne 1", "cas a\ncas a\n"},
  {"a_file_outside", {"envers", "ENVERS"}, "doit rester dans le dossier du cas", "cas a\n  fichier ../x y\n"},
  {"bad_status", {"envers", "ENVERS"}, "cas/envers.cas:2 : « statut » attend un code de retour, un nombre de 0 à 255", "cas a\n  statut 256\n"},
  {"error_holds_nothing", {"envers", "ENVERS"}, "cas/envers.cas:2 : « erreur vide », « erreur non-vide » ou « erreur contient TEXTE »",
   "cas a\n  erreur contient\n"},
  {"no_case", {"envers", "ENVERS"}, "aucun cas", "# rien\n"},
  {"unknown_drawing_word", {"envers", "ENVERS"}, "cas/envers.cas:4 : mot inconnu « {mot »", "cas a\n  argument a\ntirage b\n  argument x{mot 1}\n"},
  {"unclosed_brace", {"envers", "ENVERS"}, "cas/envers.cas:4 : « {entier » sans son accolade fermante",
   "cas a\n  argument a\ntirage b\n  argument {entier 1 2\n"},
  {"bounds_reversed", {"envers", "ENVERS"}, "{entier} attend deux nombres, le plus petit d'abord",
   "cas a\n  argument a\ntirage b\n  argument {entier 2 1}\n"},
  {"unknown_class", {"envers", "ENVERS"}, "{octets} tire ses octets de chiffres, lettres, texte, ligne, argument ou tout",
   "cas a\n  argument a\ntirage b\n  argument {octets 1 2 grec}\n"},
  {"drawn_result_with_bytes", {"envers", "ENVERS"}, "un résultat tiré est celui du modèle, sans texte",
   "cas a\n  argument a\ntirage b\n  résultat f abc\n"},
  {"drawn_in_an_exercise", {"--exercice", "1", "envers", "ENVERS"}, "exercices/envers-1.cas:3 : un exercice n'a pas de tirage",
   "cas a\n  argument a\ntirage b\n  argument {octets 1 2 texte}\n", "exercices/envers-1.cas"},
  {"drawing_too_much", {"envers", "ENVERS"}, "le tirage b (ligne 3) demande plus de 67108864 octets ou répétitions",
   "cas a\n  argument a\ntirage b\n  argument {fois 100000000 100000000 {octets 1 1 tout}}\n"},
  {"bad_seed", {"--graine", "-1", "envers", "ENVERS"}, "l'option --graine attend un nombre de 0 à 18446744073709551615"},
  // What an editor of another system leaves, and the bytes that would drive the terminal where the
  // report quotes them, are refused where they are.
  {"crlf", {"envers", "ENVERS"}, "cas/envers.cas:2 : fin de ligne CR LF", "cas a\n  argument abc\r\n"},
  {"bom", {"envers", "ENVERS"}, "cas/envers.cas:1 : le fichier commence par une marque d'ordre des octets (BOM)",
   "\xEF\xBB\xBF" "cas a\n"},
  {"escape_byte", {"envers", "ENVERS"}, "cas/envers.cas:2 : un caractère de contrôle brut : écrivez-le \\x1B",
   "cas a\n  décrit \x1B]0;titre\x07\n"},
  {"c1_control", {"envers", "ENVERS"}, "cas/envers.cas:2 : un caractère de contrôle brut : écrivez-le \\xC2\\x9B",
   "cas a\n  décrit \xC2\x9B" "2J\n"},
  {"invalid_utf8", {"envers", "ENVERS"}, "cas/envers.cas:1 : un octet qui n'est pas de l'UTF-8 valide : écrivez-le \\xE9",
   "cas \xE9t\xE9\n"},
}), [](const testing::TestParamInfo<Usage>& p) { return std::string(p.param.name); });

TEST(Usage, Aide) {
  const auto r = essai::run(VERIFIER, {.args = {"--aide"}});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.starts_with("usage : programmes-console-verifier [--exercice N]")) << r.out;
  EXPECT_EQ(r.err, "");
}

// Challenger's model reads its installed score file, not the case's: a case must say all it judges.
TEST(UsageError, ChallengerCaseWithoutItsOutput) {
  const Data data("cas/Challenger.cas", "cas a\n  fichier Fichiers/top10 \\x01\\0\\0\\0abc\n  statut 0\n  erreur vide\n");
  const auto r = check("Challenger", programs::challenger_seul, {}, data.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cas/Challenger.cas:1 : un cas de Challenger donne lui-même sa sortie, son code de retour et sa sortie d'erreur"), std::string::npos) << r.err;
}

// A file that the system cannot start is no program to judge: status 2, and why, before any report.
TEST(Report, AFileThatIsNoProgram) {
  essai::Scratch scratch;
  const fs::path fake = scratch.path() / "a.out";
  essai::write_file(fake, "ceci n'est pas un programme\n");
  fs::permissions(fake, fs::perms::owner_all);
  const auto r = check("Poussière", fake);
  // Under an emulator, the emulator starts and says why it cannot run the file: the case fails.
  if (!programs::emulator.empty()) {
    EXPECT_EQ(r.status, 1);
    return;
  }
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with("programmes-console-verifier: « " + fake.string() + " » n'a pas pu être lancé : ")) << r.err;
}

// ---- Containment: whatever a hostile program does, nothing of it is left once its case ends

extern "C" char** environ;

// The numbers noted in a pid file, one a line.
std::vector<pid_t> pids(const fs::path& file) {
  std::vector<pid_t> all;
  std::istringstream lines(fs::exists(file) ? essai::read_file(file) : "");
  for (long pid = 0; lines >> pid;) all.push_back(static_cast<pid_t>(pid));
  return all;
}

// Whether a process still runs: a zombie does not (killed, it waits for its parent to reap it,
// which may be an init process that does so late).
bool running(pid_t pid) {
  if (kill(pid, 0) != 0) return false;
  // Read with read(2): a stream would throw if the process ended as it is read.
  std::string stat(1024, '\0');
  const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t n = fd < 0 ? -1 : read(fd, stat.data(), stat.size());
  if (fd >= 0) close(fd);
  if (n <= 0) return false;
  stat.resize(static_cast<std::size_t>(n));
  const auto name = stat.rfind(')');
  return name == std::string::npos || name + 2 >= stat.size() || (stat[name + 2] != 'Z' && stat[name + 2] != 'X');
}

// Each process noted no longer runs.
void expect_gone(const fs::path& file) {
  const auto all = pids(file);
  EXPECT_FALSE(all.empty()) << "the hostile program noted no process in " << file;
  for (const pid_t pid : all) EXPECT_FALSE(running(pid)) << "process " << pid << " is still running";
}

// The folders of the case's runs are all removed: the checker's TMPDIR is empty.
void expect_empty(const fs::path& dir) {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  EXPECT_TRUE(left.empty()) << "left in TMPDIR: " << (left.empty() ? "" : left.front());
}

// A hostile program's case: its arguments (a pid file, where it notes the processes it starts,
// with the text PIDS), what it must write, with a status 0 and an empty standard error: no model
// runs. The checker's TMPDIR is a folder of its own.
struct Hostile {
  essai::Scratch scratch;
  fs::path tmp = scratch.path() / "tmp";
  fs::path pid_file = scratch.path() / "pids";
  fs::path table = scratch.path() / "hostile.cas";

  Hostile(const std::vector<std::string>& args, const std::string& sortie) {
    fs::create_directory(tmp);
    std::string text = "cas a\n";
    for (auto a : args) {
      if (a == "PIDS") a = pid_file.string();
      text += "  argument " + a + "\n";
    }
    essai::write_file(table, text + "  sortie " + sortie + "\n  statut 0\n  erreur vide\n");
  }

  // The checker's arguments, before PROGRAMME and EXÉCUTABLE.
  std::vector<std::string> options(const std::vector<std::string>& more = {}) const {
    std::vector<std::string> o = with_emulator({"--cas", table.string()});
    o.insert(o.end(), more.begin(), more.end());
    return o;
  }

  essai::Result check(const std::vector<std::string>& more = {}) const {
    auto args = options(more);
    if (std::find(more.begin(), more.end(), "--delai") == more.end()) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(essai::patience).count();
      args.insert(args.end(), {"--delai", std::to_string(seconds)});
    }
    args.insert(args.end(), {"Poussière", HOSTILE});
    return essai::run(VERIFIER, {.args = args, .env = {"TMPDIR=" + tmp.string()}, .timeout = std::chrono::minutes(10)});
  }
};

struct Contained {
  const char* name;
  std::vector<std::string> args;
  std::string sortie;  // as the case file writes it
  const char* line;    // of the report
};

void PrintTo(const Contained& c, std::ostream* os) { *os << c.name; }

class Containment : public testing::TestWithParam<Contained> {};

TEST_P(Containment, NothingLeft) {
  const auto& c = GetParam();
  if (c.name == std::string("double_fork") && !programs::emulator.empty())
    GTEST_SKIP() << "qemu-user refuses PR_SET_CHILD_SUBREAPER: a process that leaves the session cannot be found";
  const Hostile hostile(c.args, c.sortie);
  const auto r = hostile.check();
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(("\n" + r.out).find(std::string("\n") + c.line + "\n"), std::string::npos) << r.out;
  expect_gone(hostile.pid_file);
  expect_empty(hostile.tmp);
}

INSTANTIATE_TEST_SUITE_P(Hostiles, Containment, testing::ValuesIn(std::vector<Contained>{
  // A daemon, out of the session and of the group, its parent gone: the report that its output
  // passes also says what it left.
  {"double_fork", {"double-fork", "PIDS"}, "fini\\n",
   "échec a : le programme a laissé 1 processus en marche après sa fin : il a été tué"},
  // A child of another group, deaf to SIGTERM, SIGHUP and SIGINT.
  {"deaf_child", {"sourd", "PIDS"}, "fini\\n",
   "échec a : le programme a laissé 1 processus en marche après sa fin : il a été tué"},
  // A folder filled past what a case may hold, by the number of its files or by their bytes: the
  // program is stopped there, not at the time limit.
  {"many_files", {"fichiers", "PIDS"}, "fini\\n",
   "échec a : le programme a mis plus de 64 Mio ou plus de 1024 fichiers dans son dossier : il a été arrêté"},
  {"large_files", {"octets", "PIDS"}, "fini\\n",
   "échec a : le programme a mis plus de 64 Mio ou plus de 1024 fichiers dans son dossier : il a été arrêté"},
  // Twenty children of its group, waiting.
  {"forks", {"forks", "PIDS", "20"}, "0\\n", "échec a : la sortie diffère à la ligne 1, colonne 1 (octet 1)"},
}), [](const testing::TestParamInfo<Contained>& p) { return std::string(p.param.name); });

// A program that stops itself is said stopped at once, not at the time limit.
TEST(Containment, AStoppedProgram) {
  if (!self_signals_arrive) GTEST_SKIP() << "qemu-sh4 does not act on a signal that a process sends itself";
  const Hostile hostile({"arret"}, "fini\\n");
  const auto start = std::chrono::steady_clock::now();
  const auto r = hostile.check({"--delai", "600"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("échec a : le programme s'est arrêté (signal SIGSTOP) au lieu de se terminer : il a été tué\n"),
            std::string::npos) << r.out;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(300));
  expect_empty(hostile.tmp);
}

// A line of a million bytes is shown around its first difference, with its length.
TEST(Containment, ALongLine) {
  const Hostile hostile({"ligne"}, std::string(1000000, 'x') + "\\n");
  const auto r = hostile.check();
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("échec a : la sortie diffère à la ligne 1, colonne 500001 (octet 500001)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("    (ligne 1 : 1000000 octets, montrée de l'octet 499948 à l'octet 500107)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("    | …" + std::string(53, 'x') + "y" + std::string(106, 'x') + "…\n"), std::string::npos) << r.out;
  EXPECT_LT(r.out.size(), 2000u) << r.out.substr(0, 2000);
}

// A program that forks as long as it may is bounded; root has no such bound (the kernel applies
// none to it), and neither has a program started by an emulator, whose own threads count. Either
// way every child it made ends with its case.
TEST(Containment, AForkLoopIsBounded) {
  if (!programs::emulator.empty()) GTEST_SKIP() << "no process bound is set on a program that an emulator starts";
  const Hostile hostile({"forks", "PIDS", "2000"}, "2000\\n");
  const auto r = hostile.check();
  if (geteuid() == 0) {
    // The kernel lets root make them all.
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(pids(hostile.pid_file).size(), 2000u);
  } else {
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("échec a : la sortie diffère à la ligne 1"), std::string::npos) << r.out;
    EXPECT_LT(pids(hostile.pid_file).size(), 2000u);
  }
  expect_gone(hostile.pid_file);
  expect_empty(hostile.tmp);
}

// A program whose address space would grow past the bound is refused it; a sanitized build, or a
// program that an emulator starts, has none (both reserve far more).
TEST(Containment, AMemoryBound) {
#if defined(SANITIZED)
  GTEST_SKIP() << "a sanitized build has no memory bound";
#endif
  if (!programs::emulator.empty()) GTEST_SKIP() << "no memory bound is set on a program that an emulator starts";
  const Hostile hostile({"memoire"}, "refusé\\n");
  const auto r = hostile.check();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "1 cas réussi, 0 échoué\n");
}

// A random program's copy that hangs is run once a case, not again and again for the clock.
TEST(Containment, AHangingRandomCopyRunsOnce) {
  const Hostile hostile({"pendu", "PIDS"}, "");
  essai::write_file(hostile.table, "cas a\n  argument pendu\n  argument " + hostile.pid_file.string() + "\n  hasard\n");
  auto args = hostile.options({"--delai", "2"});
  args.insert(args.end(), {"--modeles", programs::remplissage.parent_path().string(), "Remplissage", HOSTILE});
  const auto r = essai::run(VERIFIER, {.args = args, .env = {"TMPDIR=" + hostile.tmp.string()}, .timeout = std::chrono::minutes(10)});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find("échec a : le programme ne s'est pas terminé en 2 s\n"), std::string::npos) << r.out;
  EXPECT_EQ(pids(hostile.pid_file).size(), 1u);
  expect_gone(hostile.pid_file);
  expect_empty(hostile.tmp);
}

// The checker started as a shell starts a command in the foreground: in a group of its own, every
// signal at its default, standard output and error in files. With `terminal`, it leads a session
// whose controlling terminal is a pseudo-terminal, as in a terminal window.
class Started {
 public:
  Started(const Hostile& hostile, const std::vector<std::string>& more, bool terminal = false) {
    std::vector<std::string> words = programs::emulator;
    words.push_back(VERIFIER);
    auto options = hostile.options(more);
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), {"Poussière", HOSTILE});
    std::vector<std::string> env{"TMPDIR=" + hostile.tmp.string()};
    for (char** e = environ; *e != nullptr; ++e)
      if (!std::string_view(*e).starts_with("TMPDIR=")) env.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = (hostile.scratch.path() / "out").string(), err = (hostile.scratch.path() / "err").string();
    int slave = -1;
    if (terminal && openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0) master_ = -1;
    const std::string tty = master_ >= 0 ? ttyname(slave) : "";
    pid_ = fork();
    if (pid_ == 0) {
      if (terminal) {
        setsid();
        close(open(tty.c_str(), O_RDWR));  // the session's controlling terminal
      } else {
        setpgid(0, 0);
      }
      for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      dup2(open("/dev/null", O_RDONLY), 0);
      dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    if (slave >= 0) close(slave);
    dir_ = hostile.scratch.path();
  }
  ~Started() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  pid_t pid() const { return pid_; }

  // Its wait status once it has ended, `within` at most (killed then, and -1); a stop is reported
  // too when `stops`.
  int wait(std::chrono::seconds within, bool stops = false) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      const pid_t r = waitpid(pid_, &status, WNOHANG | (stops ? WUNTRACED : 0));
      if (r == pid_) {
        if (!WIFSTOPPED(status)) pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

  std::string out() const { return essai::read_file(dir_ / "out"); }
  std::string err() const { return essai::read_file(dir_ / "err"); }
  // What reached the terminal.
  std::string screen() const {
    std::string seen;
    fcntl(master_, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<std::size_t>(n));
    return seen;
  }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  fs::path dir_;
};

// Until the file exists, `within` at most.
bool appears(const fs::path& file, std::chrono::seconds within) {
  const auto end = std::chrono::steady_clock::now() + within;
  while (!fs::exists(file)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class Interrupted : public testing::TestWithParam<int> {};

// A signal to the checker while a case runs: the program and the child it set in another group
// are killed, the folder removed, and the checker ends by that signal.
TEST_P(Interrupted, KillsTheProgramFirst) {
  if (!self_signals_arrive) GTEST_SKIP() << "qemu-sh4 does not act on a signal that a process sends itself";
  const Hostile hostile({"attente", "PIDS"}, "fini\\n");
  Started checker(hostile, {"--delai", "600"});
  ASSERT_TRUE(appears(hostile.pid_file, std::chrono::seconds(120))) << checker.err();
  ASSERT_EQ(kill(checker.pid(), GetParam()), 0);
  const int status = checker.wait(std::chrono::seconds(120));
  ASSERT_NE(status, -1) << "the checker did not end";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "status " << status << ": " << checker.err();
  expect_gone(hostile.pid_file);
  expect_empty(hostile.tmp);
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const testing::TestParamInfo<int>& p) { return std::string(sigabbrev_np(p.param)); });

// Killed by SIGKILL, the checker can do nothing more, but its program dies with it (the processes
// the program started are then left, and its folder: the test removes them).
TEST(Interrupted, KilledTheProgramDiesWithIt) {
  const Hostile hostile({"attente", "PIDS"}, "fini\\n");
  Started checker(hostile, {"--delai", "600"});
  ASSERT_TRUE(appears(hostile.pid_file, std::chrono::seconds(120))) << checker.err();
  const auto both = pids(hostile.pid_file);
  ASSERT_EQ(both.size(), 2u);
  ASSERT_EQ(kill(checker.pid(), SIGKILL), 0);
  checker.wait(std::chrono::seconds(120));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (running(both[0]) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(running(both[0])) << "the program outlived the checker";
  kill(both[1], SIGKILL);
}

// Ctrl-Z on the checker stops the program with it, and the time spent stopped is not the
// program's: a program of a second and a half passes under a limit of three seconds after four
// seconds suspended.
TEST(Suspended, TheTimeStoppedIsNotCounted) {
  if (!self_signals_arrive) GTEST_SKIP() << "qemu-sh4 does not act on a signal that a process sends itself";
  const Hostile hostile({"lent", "PIDS"}, "fini\\n");
  Started checker(hostile, {"--delai", "3"});
  ASSERT_TRUE(appears(hostile.pid_file, std::chrono::seconds(120))) << checker.err();
  ASSERT_EQ(kill(checker.pid(), SIGTSTP), 0);
  const int stopped = checker.wait(std::chrono::seconds(60), true);
  ASSERT_TRUE(stopped != -1 && WIFSTOPPED(stopped)) << "the checker did not stop: " << stopped;
  std::this_thread::sleep_for(std::chrono::seconds(4));
  ASSERT_EQ(kill(checker.pid(), SIGCONT), 0);
  const int status = checker.wait(std::chrono::seconds(120));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << checker.out() << checker.err();
  EXPECT_EQ(checker.out(), "1 cas réussi, 0 échoué\n");
  expect_empty(hostile.tmp);
}

// Run from a terminal, the program cannot open it: it is in a session of its own.
TEST(Containment, NoTerminal) {
  ESSAI_TERMINAL_NEEDED();
  const Hostile hostile({"terminal"}, "pas\\sde\\sterminal\\n");
  Started checker(hostile, {}, true);
  const int status = checker.wait(std::chrono::seconds(120));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << checker.out() << checker.err();
  EXPECT_EQ(checker.screen().find("DEVTTY"), std::string::npos);
  expect_empty(hostile.tmp);
}

// ---- Its page, typed as the programs' pages are: no line begins with the high punctuation
// that French sets after a space, and neither man nor mandoc warns of anything.

TEST(Page, TypesetAsAFrenchPage) {
  if (!fs::exists("/usr/bin/man")) GTEST_SKIP() << "man is not installed (Debian: man-db)";
  for (const char* width : {"72", "80", "110"}) {
    SCOPED_TRACE(std::string("at ") + width + " columns");
    const auto r = essai::run("/usr/bin/man", {.args = {"--warnings", "-l", PAGE},
                                               .env = {"LC_ALL=C.UTF-8", std::string("MANWIDTH=") + width,
                                                       "MANPAGER=cat", "PAGER=cat"},
                                               .built = false});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      const auto first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      const std::string_view rest = std::string_view(line).substr(first);
      EXPECT_FALSE(rest.starts_with(";") || rest.starts_with(":") || rest.starts_with("?") ||
                   rest.starts_with("!") || rest.starts_with("»"))
          << line;
    }
  }
}

TEST(Page, LintClean) {
  const auto r = essai::run("/usr/bin/mandoc", {.args = {"-Tlint", "-W", "warning", PAGE}, .built = false});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out + r.err, "");
}

}  // namespace
