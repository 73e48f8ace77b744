// The five calculators, run as a user runs them.
#include <gtest/gtest.h>

#include <locale.h>

#include "programs.hpp"
#include "table.hpp"

namespace {

using essai::Case;

// ---- Monnaie

const std::string paye = "Combien avez vous payé ? :";

std::string pieces(int deux, int vingt, int un) {
  return paye + "nombre de piece de 2 à rendre : " + std::to_string(deux) +
         "\nnombre de piece de vingt centimes à rendre " + std::to_string(vingt) +
         "\nnombre de piece de un à rendre : " + std::to_string(un) + "\n";
}

Case monnaie(std::string name, std::string typed, int deux, int vingt, int un) {
  return {.name = std::move(name), .input = std::move(typed) + "\n", .out = pieces(deux, vingt, un)};
}

const std::string trop = "Monnaie: le montant payé est trop grand pour que les pièces soient comptées\n";

class Monnaie : public testing::TestWithParam<Case> {};
TEST_P(Monnaie, Runs) { essai::expect_case(programs::monnaie, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Change, Monnaie, testing::ValuesIn(std::vector<Case>{
  monnaie("ten", "10", 2, 2, 11),
  monnaie("six", "6", 0, 2, 11),
  monnaie("hundred", "100", 47, 2, 11),
  monnaie("exact_price", "5.49", 0, 0, 0),
  monnaie("one_cent", "5.5", 0, 0, 1),
  // Exactly 20 cents left: the twenty-cent loop wants strictly more.
  monnaie("twenty_exactly", "5.69", 0, 0, 20),
  monnaie("twenty_one", "5.70", 0, 1, 1),
  monnaie("forty_exactly", "5.89", 0, 1, 20),
  monnaie("two_hundred_exactly", "7.49", 1, 0, 0),
  monnaie("two_hundred_twenty", "7.69", 1, 0, 20),
  // Binary32 rounding decides these two: a product and a difference fused or done in double
  // give 1, 3, 2 and 1, 6, 20.
  monnaie("binary32_8_11", "8.11", 1, 3, 1),
  monnaie("binary32_8_89", "8.89", 1, 7, 0),
  monnaie("below_price", "5", 0, 0, 0),
  monnaie("zero", "0", 0, 0, 0),
  monnaie("negative", "-3", 0, 0, 0),
  monnaie("nan", "nan", 0, 0, 0),
  // Near 2^32 cents each subtraction of 200 is rounded to the spacing of binary32 values there:
  // far more coins than the exact change would take.
  monnaie("largest_countable", "42949680", 18147355, 2, 16),
  // Read to binary32 first: 42949682 is a tie that rounds to even, 42949680; a hair more
  // rounds up to 42949684, whose change cannot be counted.
  monnaie("tie_rounds_down_to_countable", "42949682", 18147355, 2, 16),
  {.name = "just_above_the_tie", .input = "42949682.0001\n", .out = paye, .err = trop, .status = 1},
  {.name = "first_too_large", .input = "42949684\n", .out = paye, .err = trop, .status = 1},
  // The decimal separator is the point: "8,11" is read as 8.
  monnaie("comma_ends_the_number", "8,11", 1, 2, 11),
  {.name = "infinity", .input = "inf\n", .out = paye, .err = trop, .status = 1},
  {.name = "no_number", .input = "dix\n", .out = paye,
   .err = "Monnaie: le montant payé doit être un nombre réel\n", .status = 1},
  {.name = "end_of_input", .input = "", .out = paye,
   .err = "Monnaie: fin de l'entrée avant le montant payé\n", .status = 1},
}), essai::case_name);

// ---- Foulées

const std::string distance = "Entrez une distance en mètres : ";

Case foulees(std::string typed, std::string written) {
  return {.name = essai::number_name(typed), .input = std::move(typed) + "\n", .out = distance + std::move(written)};
}

class Foulees : public testing::TestWithParam<Case> {};
TEST_P(Foulees, Runs) { essai::expect_case(programs::foulees, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Laps, Foulees, testing::ValuesIn(std::vector<Case>{
  foulees("0", "Vous n'avez pas efféctué un tour\n"),
  foulees("95", "Vous n'avez pas efféctué un tour\n"),
  foulees("96", "Vous n'avez effectué un demi tour\n"),
  foulees("191", "Vous n'avez effectué un demi tour\n"),
  foulees("192", "Vous avez éffectué 1 tour\n"),
  foulees("287", "Vous avez éffectué 1 tour\n"),
  foulees("288", "Vous avez éffectué 1 tour et demi\n"),
  foulees("383", "Vous avez éffectué 1 tour et demi\n"),
  foulees("384", "vous avez effectué 2 tours\n"),
  foulees("480", "vous avez effectué 2 tours et demi\n"),
  foulees("1000", "vous avez effectué 5 tours\n"),
  foulees("2147483647", "vous avez effectué 11184810 tours et demi\n"),
  // Truncating division: no lap from -191 to -1, a negative count (nothing written) below.
  foulees("-1", "Vous n'avez pas efféctué un tour\n"),
  foulees("-191", "Vous n'avez pas efféctué un tour\n"),
  foulees("-192", ""),
  foulees("-500", ""),
  foulees("-2147483648", ""),
  {.name = "beyond_32_bits", .input = "2147483648\n", .out = distance,
   .err = "Foulées: la distance doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
  {.name = "below_32_bits", .input = "-2147483649\n", .out = distance,
   .err = "Foulées: la distance doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
  {.name = "no_number", .input = "loin\n", .out = distance,
   .err = "Foulées: la distance doit être un entier\n", .status = 1},
}), essai::case_name);

// ---- Affluence

std::string jours(int answered) {
  static const char* const prompts[] = {"Nombre visiteurs lundi : ", "Nombre visiteurs mardi : ",
                                        "Nombre visiteurs mercredi : ", "Nombre visiteurs jeudi : ",
                                        "Nombre visiteurs vendredi : "};
  std::string s;
  for (int i = 0; i < answered; ++i) s += prompts[i];
  return s;
}

Case affluence(std::string name, std::string typed, std::string mean) {
  return {.name = std::move(name), .input = std::move(typed), .out = jours(5) + "moyenne d'affluence : " + std::move(mean) + "\n"};
}

class Affluence : public testing::TestWithParam<Case> {};
TEST_P(Affluence, Runs) { essai::expect_case(programs::affluence, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Mean, Affluence, testing::ValuesIn(std::vector<Case>{
  affluence("tens", "10 20 30 40 50\n", "30.000000"),
  affluence("zeros", "0\n0\n0\n0\n0\n", "0.000000"),
  affluence("one_fifth", "0 0 0 0 1", "0.200000"),
  affluence("three_point_two", "1 2 3 4 6", "3.200000"),
  // Divided in binary32: the exact means 300.2 and 718.4 have no binary32 value.
  affluence("binary32_300_2", "100 200 300 400 501", "300.200012"),
  affluence("binary32_718_4", "123 456 789 1011 1213", "718.400024"),
  affluence("negative", "-5 0 0 0 0", "-1.000000"),
  // The total loses its last unit on its way to binary32.
  affluence("total_rounded", "16777217 0 0 0 0", "3355443.250000"),
  // The total wraps to -2147483648.
  affluence("total_wraps", "2147483647 1 0 0 0", "-429496736.000000"),
  {.name = "no_number_on_wednesday", .input = "1 2 trois", .out = jours(3),
   .err = "Affluence: le nombre de visiteurs du mercredi doit être un entier\n", .status = 1},
  {.name = "end_of_input_on_friday", .input = "1 2 3 4", .out = jours(5),
   .err = "Affluence: fin de l'entrée avant le nombre de visiteurs du vendredi\n", .status = 1},
  {.name = "beyond_32_bits", .input = "4294967296 0 0 0 0", .out = jours(1),
   .err = "Affluence: le nombre de visiteurs du lundi doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
}), essai::case_name);

TEST(AffluencePrompt, EachPromptIsSeenBeforeItsRead) {
  for (const auto screen : essai::screens) {
    SCOPED_TRACE(essai::name(screen));
    if (screen == essai::Screen::terminal) ESSAI_TERMINAL_NEEDED();
    const auto r = essai::converse(programs::affluence,
                                   {{jours(1), "1\n"}, {"mardi : ", "2\n"}, {"mercredi : ", "3\n"},
                                    {"jeudi : ", "4\n"}, {"vendredi : ", "5\n"}},
                                   {}, {}, screen);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.out, jours(5) + "moyenne d'affluence : 3.000000\n");
    EXPECT_EQ(r.status, 0);
  }
}

// Each day's count at both edges of the 32-bit range: the extremes are read exactly, one
// past them is refused on that very day.
TEST(AffluenceEdges, EveryDayTakesTheWholeRangeAndNoMore) {
  const char* const days[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi"};
  for (int day = 0; day < 5; ++day) {
    SCOPED_TRACE(days[day]);
    const auto typed = [&](const std::string& value) {
      std::string s;
      for (int i = 0; i < 5; ++i) s += (i == day ? value : "0") + "\n";
      return s;
    };
    // The total is the extreme itself: 2147483647 rounds to 2^31 in binary32.
    for (const auto& [value, mean] : {std::pair{"2147483647", "429496736.000000"}, {"-2147483648", "-429496736.000000"}}) {
      const auto r = essai::run(programs::affluence, {.input = typed(value)});
      EXPECT_EQ(r.out, jours(5) + "moyenne d'affluence : " + mean + "\n") << value;
      EXPECT_EQ(r.status, 0) << value;
    }
    for (const char* value : {"2147483648", "-2147483649"}) {
      const auto r = essai::run(programs::affluence, {.input = typed(value)});
      EXPECT_EQ(r.out, jours(day + 1)) << value;
      EXPECT_EQ(r.err, std::string("Affluence: le nombre de visiteurs du ") + days[day] +
                           " doit être un entier compris entre -2147483648 et 2147483647\n");
      EXPECT_EQ(r.status, 1) << value;
    }
  }
}

// ---- doubleur

const std::string entier = "Entrez un entier : ";

Case doubleur(std::string name, std::string typed, std::string written) {
  return {.name = std::move(name), .input = std::move(typed) + "\n", .out = entier + "Le double vaut " + std::move(written) + "\n"};
}

class Doubleur : public testing::TestWithParam<Case> {};
TEST_P(Doubleur, Runs) { essai::expect_case(programs::doubleur, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Double, Doubleur, testing::ValuesIn(std::vector<Case>{
  doubleur("small", "21", "42"),
  doubleur("zero", "0", "0"),
  doubleur("negative", "-7", "-14"),
  doubleur("largest_without_wrap", "1073741823", "2147483646"),
  doubleur("wraps_to_lowest", "1073741824", "-2147483648"),
  doubleur("highest_wraps", "2147483647", "-2"),
  doubleur("lowest_without_wrap", "-1073741824", "-2147483648"),
  doubleur("wraps_to_highest", "-1073741825", "2147483646"),
  doubleur("lowest_wraps_to_zero", "-2147483648", "0"),
  {.name = "no_number", .input = "deux\n", .out = entier,
   .err = "doubleur: la valeur doit être un entier\n", .status = 1},
  {.name = "below_32_bits", .input = "-2147483649\n", .out = entier,
   .err = "doubleur: la valeur doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
  {.name = "beyond_32_bits", .input = "2147483648\n", .out = entier,
   .err = "doubleur: la valeur doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
}), essai::case_name);

// ---- telescopage

const std::string reel = "rentrez un réel :";

Case telescopage(std::string name, std::string typed, std::string written) {
  return {.name = std::move(name), .input = std::move(typed) + "\n",
          .out = reel + " L'écriture scientifique de ce réel est : " + std::move(written)};
}

const std::string hors = "telescopage: la partie entière de la valeur lue doit être comprise entre -2147483648 et 2147483647\n";
const std::string infini = "telescopage: la valeur lue est infinie : elle n'a pas de partie entière\n";
const std::string pas_un_nombre = "telescopage: la valeur lue n'est pas un nombre (NaN) : elle n'a pas de partie entière\n";

class Telescopage : public testing::TestWithParam<Case> {};
TEST_P(Telescopage, Runs) { essai::expect_case(programs::telescopage, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Split, Telescopage, testing::ValuesIn(std::vector<Case>{
  telescopage("three_point_seventy_five", "3.75", "3 x 7510^-2"),
  telescopage("negative_truncates_toward_zero", "-3.75", "-3 x -7510^-2"),
  telescopage("negative_half", "-0.5", "0 x -510^-1"),
  // The binary32 value of 5.53 is 5.530000209...: its shortest text still reads 5.53.
  telescopage("binary32_5_53", "5.53", "5 x 5310^-2"),
  telescopage("one_tenth", "0.1", "0 x 110^-1"),
  // The leading zero counts, or the sentence would read 0.5.
  telescopage("leading_zero", "0.05", "0 x 510^-2"),
  telescopage("leading_zeros", "2.0001", "2 x 110^-4"),
  telescopage("whole", "7", "7 x 010^-0"),
  telescopage("whole_with_point", "7.0", "7 x 010^-0"),
  telescopage("whole_after_rounding", "16777217", "16777216 x 010^-0"),
  telescopage("trailing_zeros_typed", "0.1000", "0 x 110^-1"),
  // The binary32 value nearest 0.123456789 reads back from eight decimals already.
  telescopage("shortest_decimals", "0.123456789", "0 x 1234567910^-8"),
  // 2^-96: the binary32 values above it are twice as far apart as those below, so its shortest
  // text, 1.2621775e-29, is not the nearest of its length, 1.2621774e-29, which reads back as
  // another value.
  telescopage("power_of_two_shortest_above", "1.2621775e-29", "0 x 1262177510^-36"),
  telescopage("minus_power_of_two_shortest_above", "-1.2621774483536189e-29", "0 x -1262177510^-36"),
  telescopage("negative_zero", "-0", "0 x 010^-0"),
  telescopage("lowest_integer_part", "-2147483648", "-2147483648 x 010^-0"),
  // Subnormal values: the longest texts of decimals, 42 and 45 digits after the point.
  telescopage("subnormal", "7e-42", "0 x 710^-42"),
  telescopage("smallest_subnormal", "1e-45", "0 x 110^-45"),
  {.name = "integer_part_too_large", .input = "2147483648\n", .out = reel, .err = hors, .status = 1},
  {.name = "integer_part_too_small", .input = "-3e9\n", .out = reel, .err = hors, .status = 1},
  // An infinity or a NaN has no integer part at all: not said to be too large.
  {.name = "infinity", .input = "inf\n", .out = reel, .err = infini, .status = 1},
  {.name = "minus_infinity", .input = "-inf\n", .out = reel, .err = infini, .status = 1},
  {.name = "overflow_to_infinity", .input = "1e39\n", .out = reel, .err = infini, .status = 1},
  {.name = "nan", .input = "nan\n", .out = reel, .err = pas_un_nombre, .status = 1},
  {.name = "negative_nan", .input = "-nan\n", .out = reel, .err = pas_un_nombre, .status = 1},
  {.name = "largest_integer_part", .input = "2147483520\n", .out = reel + " L'écriture scientifique de ce réel est : 2147483520 x 010^-0"},
  {.name = "no_number", .input = "pi\n", .out = reel,
   .err = "telescopage: la valeur doit être un nombre réel\n", .status = 1},
}), essai::case_name);

// The decimals are cut from a text written into a buffer: only the bytes written may be read.
// Memcheck sees a read of the bytes past them, which no sanitizer of this build does.
TEST(TelescopageMemory, OnlyTheDecimalsWrittenAreRead) {
  if (std::string(VALGRIND).empty()) GTEST_SKIP() << "valgrind is not installed";
#ifdef SANITIZED
  GTEST_SKIP() << "valgrind cannot run a program built with the sanitizers";
#endif
#ifdef NATIF
  GTEST_SKIP() << "built for this processor: valgrind may not know all of its instructions";
#endif
  if (!programs::emulator.empty()) GTEST_SKIP() << "valgrind runs this machine's programs only";
  for (const char* typed : {"3.75", "-3.75", "0.05", "2.0001", "0.123456789", "7e-42", "1e-45", "-1.17549435e-38"}) {
    SCOPED_TRACE(typed);
    const auto r = essai::run(VALGRIND, {.args = {"-q", "--error-exitcode=99", programs::telescopage.string()},
                                         .input = std::string(typed) + "\n", .built = false});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

// The prompt could not be written (a full non-blocking pipe, a terminal that failed once) though
// the output works again at once: the run ends there, and no answer is written to a question
// that the user never saw.
TEST(TelescopageOutput, APromptLostEndsTheRun) {
  const auto r = essai::run(programs::telescopage,
                            {.input = "3.75\n",
                             .env = {std::string("LD_PRELOAD=") + PANNES, "ESSAI_PANNE=fflush EBADF 1",
                                     "ASAN_OPTIONS=verify_asan_link_order=0"}});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(essai::shown(r.out), "");
  EXPECT_EQ(r.err, "telescopage: écriture impossible : Bad file descriptor\n");
  EXPECT_EQ(r.status, 1);
}

// ---- prompts, on a terminal and on a pipe

struct Prompted {
  const char* name;
  std::filesystem::path program;
  std::string prompt;
};

void PrintTo(const Prompted& p, std::ostream* os) { *os << p.name; }

class Prompt : public testing::TestWithParam<Prompted> {};

TEST_P(Prompt, IsSeenBeforeTheRead) {
  for (const auto screen : essai::screens) {
    SCOPED_TRACE(essai::name(screen));
    if (screen == essai::Screen::terminal) ESSAI_TERMINAL_NEEDED();
    const auto r = essai::converse(GetParam().program, {{GetParam().prompt, "1\n"}}, {}, {}, screen);
    EXPECT_EQ(r.fault, "");
    EXPECT_TRUE(r.out.starts_with(GetParam().prompt)) << essai::shown(r.out);
    EXPECT_EQ(r.status, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Calculators, Prompt, testing::Values(
  Prompted{"Monnaie", programs::monnaie, paye},
  Prompted{"Foulees", programs::foulees, distance},
  Prompted{"doubleur", programs::doubleur, entier},
  Prompted{"telescopage", programs::telescopage, reel}),
  [](const auto& row) { return std::string(row.param.name); });

// What is read does not depend on the locale: in a Turkish one, whose table lowers I to a dotless
// ı, the infinities and NaN in capitals are read as in C.
TEST(RealsRead, TheSameInATurkishLocale) {
  const locale_t turc = newlocale(LC_ALL_MASK, "tr_TR.UTF-8", nullptr);
  if (turc == nullptr) GTEST_SKIP() << "the locale tr_TR.UTF-8 is not installed (locale-gen)";
  freelocale(turc);
  for (const auto& program : {programs::monnaie, programs::telescopage}) {
    for (const char* typed : {"INF", "Inf", "INFINITY", "-INF", "NAN", "NaN", "IN"}) {
      SCOPED_TRACE(programs::names.at(program) + ", " + typed);
      const auto c = essai::run(program, {.input = std::string(typed) + "\n"});
      const auto tr = essai::run(program, {.input = std::string(typed) + "\n", .env = {"LC_ALL=tr_TR.UTF-8"}});
      EXPECT_EQ(tr.fault, "");
      EXPECT_EQ(tr.out, c.out);
      EXPECT_EQ(tr.err, c.err);
      EXPECT_EQ(tr.status, c.status);
    }
  }
}

}  // namespace
