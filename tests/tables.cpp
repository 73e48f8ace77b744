// The three table programs, run as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "programs.hpp"
#include "table.hpp"

namespace {

using essai::Case;
using essai::repeat;
using essai::shown;

// ---- Singletons

const std::string combien = "Combien d'entiers voulez-vous entrer ? :";

std::string valeurs(std::initializer_list<int> positions) {
  std::string s;
  for (int p : positions) s += "Entrez la valeur " + std::to_string(p) + " : ";
  return s;
}

std::string tableau(std::initializer_list<int> table) {
  std::string cells;
  for (int v : table) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "%4d  ", v);
    cells += cell;
  }
  return repeat("+-----", table.size()) + "\n" + cells + "\n" + repeat("+-----", table.size());
}

const std::string compte_refuse = "Singletons: le nombre de valeurs doit être un entier\n";
const std::string compte_hors = "Singletons: le nombre de valeurs doit être un entier compris entre -2147483648 et 2147483647\n";

class Singletons : public testing::TestWithParam<Case> {};
TEST_P(Singletons, Runs) { essai::expect_case(programs::singletons, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Table, Singletons, testing::ValuesIn(std::vector<Case>{
  {.name = "three_with_a_duplicate", .input = "3\n5\n12\n5\n-7\n",
   .out = combien + valeurs({1, 2, 3, 3}) + "+-----+-----+-----\n   5    12    -7  \n+-----+-----+-----"},
  {.name = "one", .input = "1 -999", .out = combien + valeurs({1}) + tableau({-999})},
  // Values are compared as numbers, not as the text typed.
  {.name = "same_number_in_three_forms", .input = "2 7 07 +7 7 8",
   .out = combien + valeurs({1, 2, 2, 2, 2}) + tableau({7, 8})},
  {.name = "wide_values_widen_their_cells", .input = "3 12345 -1000 2147483647",
   .out = combien + valeurs({1, 2, 3}) + tableau({12345, -1000, 2147483647})},
  {.name = "count_zero", .input = "0\n5\n", .out = combien + "\n\n"},
  {.name = "count_negative", .input = "-4\n", .out = combien + "\n\n"},
  {.name = "count_minus_one", .input = "-1\n5\n", .out = combien + "\n\n"},
  {.name = "count_no_number", .input = "trois\n", .out = combien, .err = compte_refuse, .status = 1},
  {.name = "count_end_of_input", .input = "", .out = combien,
   .err = "Singletons: fin de l'entrée avant le nombre de valeurs\n", .status = 1},
  // "%d" would wrap 4294967299 to 3 and ask for three values.
  {.name = "count_beyond_32_bits", .input = "4294967299 1 2 3", .out = combien, .err = compte_hors, .status = 1},
  // The table grows with what is typed: a huge count costs nothing until values come.
  {.name = "huge_count_then_end_of_input", .input = "2000000000 1 2", .out = combien + valeurs({1, 2, 3}),
   .err = "Singletons: fin de l'entrée avant la valeur n° 3\n", .status = 1},
  // At the end of the input a refused value must not make the same prompt come back forever.
  {.name = "end_of_input_after_a_refused_value", .input = "3 1 2 2", .out = combien + valeurs({1, 2, 3, 3}),
   .err = "Singletons: fin de l'entrée avant la valeur n° 3\n", .status = 1},
  {.name = "value_no_number", .input = "2 1 x", .out = combien + valeurs({1, 2}),
   .err = "Singletons: la valeur n° 2 doit être un entier\n", .status = 1},
  {.name = "value_below_32_bits", .input = "1 -2147483649", .out = combien + valeurs({1}),
   .err = "Singletons: la valeur n° 1 doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
  {.name = "value_beyond_32_bits", .input = "1 2147483648", .out = combien + valeurs({1}),
   .err = "Singletons: la valeur n° 1 doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
  // Far outside: the digits must not wrap back into the range.
  {.name = "value_far_below_32_bits", .input = "1 -21474836480", .out = combien + valeurs({1}),
   .err = "Singletons: la valeur n° 1 doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
  {.name = "count_below_32_bits", .input = "-2147483649", .out = combien, .err = compte_hors, .status = 1},
  {.name = "count_just_beyond_32_bits", .input = "2147483648 1", .out = combien, .err = compte_hors, .status = 1},
  {.name = "count_lowest", .input = "-2147483648 1", .out = combien + "\n\n"},
  {.name = "count_highest_then_end_of_input", .input = "2147483647", .out = combien + valeurs({1}),
   .err = "Singletons: fin de l'entrée avant la valeur n° 1\n", .status = 1},
  // Eleven characters: the widest cells, each in full.
  {.name = "extremes_of_the_range", .input = "4 -2147483648 -1000000000 2147483647 -2147483648 0",
   .out = combien + valeurs({1, 2, 3, 4, 4}) + tableau({-2147483648, -1000000000, 2147483647, 0})},
  {.name = "cell_widths", .input = "6 -999 9999 -1000 10000 0 -1",
   .out = combien + valeurs({1, 2, 3, 4, 5, 6}) + "+-----+-----+-----+-----+-----+-----\n"
          "-999  9999  -1000  10000     0    -1  \n+-----+-----+-----+-----+-----+-----"},
  // What "%d" skips before a number: every white-space byte.
  {.name = "every_white_space_byte", .input = " 6 \t1\n2\v3\f4\r5 \t\n\v\f\r6",
   .out = combien + valeurs({1, 2, 3, 4, 5, 6}) + tableau({1, 2, 3, 4, 5, 6})},
  // The byte after a number is left for the next read: "5-7" is 5, then -7.
  {.name = "sign_right_after_a_number", .input = "2 5-7", .out = combien + valeurs({1, 2}) + tableau({5, -7})},
  {.name = "sign_without_digit", .input = "1 - 5", .out = combien + valeurs({1}),
   .err = "Singletons: la valeur n° 1 doit être un entier\n", .status = 1},
  {.name = "plus_without_digit", .input = "+", .out = combien, .err = compte_refuse, .status = 1},
  // The bytes just below '0' and just above '9' are no digits.
  {.name = "slash_is_no_digit", .input = "2 1/", .out = combien + valeurs({1, 2}),
   .err = "Singletons: la valeur n° 2 doit être un entier\n", .status = 1},
  {.name = "colon_ends_a_number", .input = "1 4:", .out = combien + valeurs({1}) + tableau({4})},
  {.name = "colon_is_no_digit", .input = "2 1 :", .out = combien + valeurs({1, 2}),
   .err = "Singletons: la valeur n° 2 doit être un entier\n", .status = 1},
  // The bytes just outside the white space "%d" skips, and around its two signs.
  {.name = "backspace_is_no_white_space", .input = "1 \b5", .out = combien + valeurs({1}),
   .err = "Singletons: la valeur n° 1 doit être un entier\n", .status = 1},
  {.name = "shift_out_is_no_white_space", .input = "1 \x0e" "5", .out = combien + valeurs({1}),
   .err = "Singletons: la valeur n° 1 doit être un entier\n", .status = 1},
  {.name = "parenthesis_is_no_sign", .input = "1 (5", .out = combien + valeurs({1}),
   .err = "Singletons: la valeur n° 1 doit être un entier\n", .status = 1},
  {.name = "comma_is_no_sign", .input = "1 ,5", .out = combien + valeurs({1}),
   .err = "Singletons: la valeur n° 1 doit être un entier\n", .status = 1},
}), essai::case_name);

// Input as pipes and terminals really deliver it: a byte at a time, or a terminal that hangs up
// once part of the input has come, so that the next read fails.
TEST(SingletonsReads, InPieces) {
  for (const std::size_t piece : {1, 2, 3}) {
    SCOPED_TRACE(piece);
    const auto r = essai::run(programs::singletons, {.input = "3\n12\n-7\n12\n5\n", .input_piece = piece});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(shown(r.out), shown(combien + valeurs({1, 2, 3, 3}) + tableau({12, -7, 5})));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(SingletonsReads, FailingPartWay) {
  ESSAI_TERMINAL_NEEDED();
  struct Read {
    const char* name;
    std::vector<essai::Exchange> typed;
    std::string out;
  };
  const std::vector<Read> rows = {
    // What came before is used, and the failure after it is not taken for the end of the input,
    // nor for text that is no number.
    {"once_the_input_is_used", {{combien, "2 5\n"}, {valeurs({1, 2}), ""}}, combien + valeurs({1, 2})},
    {"in_a_number", {{combien, "2 5"}, {valeurs({1}), ""}}, combien + valeurs({1})},
    {"at_the_count", {{combien, ""}}, combien},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto r = essai::hang_up(programs::singletons, row.typed);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(shown(r.out), shown(row.out));
    EXPECT_EQ(r.err, "Singletons: lecture impossible : Input/output error\n");
    EXPECT_EQ(r.status, 1);
  }
}

// Every value from -300 to 300 in a scrambled order, each followed by an earlier one again: the
// set meets values that collide and duplicates while it grows. The table is the first
// occurrence of each value, in order, as a plain model keeps it.
TEST(SingletonsSet, RepeatsWhileItGrows) {
  std::vector<int> typed;
  for (int i = 0; i < 601; ++i) {
    typed.push_back((i * 367) % 601 - 300);  // 367 and 601 are coprime: every value once
    typed.push_back(typed[static_cast<std::size_t>(i * 7 % (i + 1))]);
  }
  std::vector<int> table;
  std::string input = "601\n";
  std::string prompts;
  for (const int v : typed) {
    if (table.size() == 601) break;
    prompts += "Entrez la valeur " + std::to_string(table.size() + 1) + " : ";
    input += std::to_string(v) + "\n";
    if (std::find(table.begin(), table.end(), v) == table.end()) table.push_back(v);
  }
  std::string cells;
  for (const int v : table) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "%4d  ", v);
    cells += cell;
  }
  ASSERT_EQ(table.size(), 601u);
  const auto r = essai::run(programs::singletons, {.input = input});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out == combien + prompts + repeat("+-----", 601) + "\n" + cells + "\n" + repeat("+-----", 601));
}

// A driving program or a person waits for each prompt before it answers: the prompt must be
// there, on a terminal and on a pipe alike, or both sides wait for ever.
TEST(SingletonsPrompt, EachPromptIsSeenBeforeItsRead) {
  for (const auto screen : essai::screens) {
    SCOPED_TRACE(essai::name(screen));
    if (screen == essai::Screen::terminal) ESSAI_TERMINAL_NEEDED();
    const auto r = essai::converse(programs::singletons,
                                   {{combien, "2\n"}, {valeurs({1}), "4\n"}, {valeurs({2}), "4\n"},
                                    {valeurs({2}), "9\n"}},
                                   {}, {}, screen);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.out, combien + valeurs({1, 2, 2}) + tableau({4, 9}));
    EXPECT_EQ(r.status, 0);
  }
}

// Answers sent ahead, two in one write: the program uses both before it waits again, and the
// prompts it wrote meanwhile are all out by then.
TEST(SingletonsPrompt, AnswersSentAheadAreUsedBeforeTheNextWait) {
  const auto r = essai::converse(programs::singletons,
                                 {{combien, "3\n7\n"}, {valeurs({1, 2}), "8 9\n"}}, {}, {}, essai::Screen::pipe);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.out, combien + valeurs({1, 2, 3}) + tableau({7, 8, 9}));
  EXPECT_EQ(r.status, 0);
}

// Every value typed twice: the second time is refused and the next position asked again.
TEST(SingletonsLarge, ManyDistinctValuesKeepTheirOrder) {
  constexpr int count = 20000;
  std::string input = std::to_string(count) + "\n";
  std::string prompts = valeurs({1});
  std::vector<int> table;
  for (int i = 0; i < count; ++i) {
    const int v = (i * 7919) % count - count / 2;  // 7919 is prime: every value once
    input += std::to_string(v) + "\n" + std::to_string(v) + "\n";
    if (i > 0) prompts += valeurs({i + 1, i + 1});
    table.push_back(v);
  }
  std::string cells;
  for (int v : table) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "%4d  ", v);
    cells += cell;
  }
  const auto r = essai::run(programs::singletons, {.input = input});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out == combien + prompts + repeat("+-----", count) + "\n" + cells + "\n" + repeat("+-----", count));
}

// ---- Remplissage and Feston: the clock is fixed through a preloaded `time`

essai::Result at(const std::filesystem::path& program, long long seconds) {
  return essai::run(program, {.env = {std::string("LD_PRELOAD=") + HORLOGE,
                                      "ESSAI_HORLOGE=" + std::to_string(seconds),
                                      "ASAN_OPTIONS=verify_asan_link_order=0"}});
}

// What the program must print once `srand` has been given `seconds`, the draws made in its order.
std::string rangee(long long seconds) {
  std::srand(static_cast<unsigned>(seconds));
  const std::string border = repeat("+-----", 10) + "+\n";
  std::string s = border;
  for (int i = 0; i < 10; ++i) {
    char cell[16];
    std::snprintf(cell, sizeof cell, "|%4d ", std::rand() % 101 - 50);
    s += cell;
  }
  return s + "|\n" + border;
}

std::string grille(long long seconds) {
  std::vector<std::string> lines(10, std::string(20, '1'));
  std::srand(static_cast<unsigned>(seconds));
  for (int i = 0; i < 21; ++i) {
    const int row = std::rand() % 10;
    const int column = std::rand() % 20;
    lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = '0';
  }
  std::string s;
  for (const auto& line : lines) s += line + "\n";
  return s + "\n";
}

const std::vector<long long> clocks = {0, 1, 2, 1766375528, 2147483647, 4294967295};

// Every draw of `srand(seconds)` and `rand` is in the output, in the program's order.
TEST(Clock, TheDrawsFollowTheSeed) {
  const std::vector<std::pair<std::filesystem::path, std::string (*)(long long)>> drawers = {
    {programs::remplissage, rangee}, {programs::feston, grille}};
  for (const auto& [program, expected] : drawers) {
    for (const long long seconds : clocks) {
      SCOPED_TRACE(programs::names.at(program) + " at " + std::to_string(seconds));
      const auto r = at(program, seconds);
      EXPECT_EQ(r.fault, "");
      EXPECT_EQ(r.out, expected(seconds));
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.status, 0);
    }
  }
}

// On the real clock: the shape holds whatever is drawn.
TEST(Remplissage, ThreeLinesOf61Characters) {
  const auto r = essai::run(programs::remplissage, {});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.out.size(), 186u);
  std::istringstream lines(r.out);
  std::string top, values, bottom;
  std::getline(lines, top);
  std::getline(lines, values);
  std::getline(lines, bottom);
  EXPECT_EQ(top, repeat("+-----", 10) + "+");
  EXPECT_EQ(bottom, top);
  ASSERT_EQ(values.size(), 61u);
  for (std::size_t cell = 0; cell < 10; ++cell) {
    EXPECT_EQ(values[cell * 6], '|');
    EXPECT_EQ(values[cell * 6 + 5], ' ');
    const int v = std::stoi(values.substr(cell * 6 + 1, 4));
    EXPECT_GE(v, -50);
    EXPECT_LE(v, 50);
  }
  EXPECT_EQ(values.back(), '|');
}

TEST(Feston, TenLinesOfTwentyDigitsAndAnEmptyLine) {
  const auto r = essai::run(programs::feston, {});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.out.size(), 211u);
  EXPECT_TRUE(r.out.ends_with("\n\n"));
  for (std::size_t line = 0; line < 10; ++line) {
    EXPECT_EQ(r.out[line * 21 + 20], '\n');
    EXPECT_EQ(r.out.substr(line * 21, 20).find_first_not_of("01"), std::string::npos);
  }
  const auto zeros = std::count(r.out.begin(), r.out.end(), '0');
  EXPECT_GE(zeros, 1);
  EXPECT_LE(zeros, 21);
}

}  // namespace
