// The figure menu, run as a user runs it.
#include <gtest/gtest.h>

#include "programs.hpp"
#include "table.hpp"

namespace {

using essai::Case;
using essai::repeat;

const std::string menu = " t) Triangle\n c) Carré \n q) Quitter\nVotre choix ? ";
const std::string hauteur = "Hauteur \n";
const std::string erreur = "Découpage: la hauteur doit être un nombre entier\n";

std::string carre(int h) { return "*****\n" + repeat("*   *\n", h < 0 ? 0 : h + 1) + "*****"; }

std::string triangle(int h) {
  std::string s;
  for (int i = 0; i <= h; ++i) s += std::string(i + 1, '*') + "\n";
  return s;
}

class Decoupage : public testing::TestWithParam<Case> {};

TEST_P(Decoupage, Runs) { essai::expect_case(programs::decoupage, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Menu, Decoupage, testing::ValuesIn(std::vector<Case>{
  {.name = "quit", .input = "q\n", .out = menu},
  {.name = "upper_case_letter_is_no_choice", .input = "C\n2\n", .out = menu},
  {.name = "space_is_a_choice", .input = " c\n2\n", .out = menu},
  {.name = "enter_alone_is_a_choice", .input = "\nc\n2\n", .out = menu},
  {.name = "other_letter", .input = "x", .out = menu},
  {.name = "end_of_input_at_the_choice", .input = "", .out = menu},
  {.name = "square_2", .input = "c\n2\n", .out = menu + hauteur + carre(2)},
  {.name = "square_0", .input = "c\n0\n", .out = menu + hauteur + carre(0)},
  {.name = "square_negative", .input = "c\n-5\n", .out = menu + hauteur + "*****\n*****"},
  {.name = "square_lowest_height", .input = "c\n-2147483648\n", .out = menu + hauteur + "*****\n*****"},
  // The height follows the letter on the same line, with nothing between them.
  {.name = "letter_and_height_on_one_line", .input = "c4\n", .out = menu + hauteur + carre(4)},
  {.name = "height_on_its_own_line", .input = "c\n\n  7\n", .out = menu + hauteur + carre(7)},
  {.name = "square_largest", .input = "c 1000", .out = menu + hauteur + carre(1000)},
  {.name = "triangle_2", .input = "t\n2\n", .out = menu + hauteur + "*\n**\n***\n"},
  {.name = "triangle_0", .input = "t\n0\n", .out = menu + hauteur + "*\n"},
  {.name = "triangle_negative", .input = "t\n-1\n", .out = menu + hauteur},
  {.name = "triangle_largest", .input = "t1000\n", .out = menu + hauteur + triangle(1000)},
  {.name = "height_no_number", .input = "c\nabc\n", .out = menu + hauteur, .err = erreur, .status = 1},
  {.name = "height_end_of_input", .input = "t\n", .out = menu + hauteur, .err = erreur, .status = 1},
  // "%d" would wrap 4294967298 to 2 and draw a figure.
  {.name = "height_beyond_32_bits", .input = "c\n4294967298\n", .out = menu + hauteur, .err = erreur, .status = 1},
  {.name = "height_below_32_bits", .input = "c\n-2147483649\n", .out = menu + hauteur, .err = erreur, .status = 1},
  {.name = "height_too_tall", .input = "t\n1001\n", .out = menu + hauteur,
   .err = "Découpage: la hauteur ne peut pas dépasser 1000\n", .status = 1},
}), essai::case_name);

TEST(DecoupagePrompt, ChoiceAndHeightPromptsAreOnTheScreenBeforeTheReads) {
  const auto r = essai::converse(programs::decoupage, {{menu, "c\n"}, {hauteur, "1\n"}});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(essai::shown(r.out), essai::shown(menu + hauteur + carre(1)));
  EXPECT_EQ(r.status, 0);
}

}  // namespace
