// The figure menu, run as a user runs it.
#include <gtest/gtest.h>

#include "programs.hpp"
#include "table.hpp"

namespace {

using essai::Case;
using essai::repeat;

const std::string menu = " t) Triangle\n c) Carré \n q) Quitter\nVotre choix ? ";
const std::string hauteur = "Hauteur \n";
const std::string erreur = "Découpage: la hauteur doit être un entier\n";
const std::string hors = "Découpage: la hauteur doit être un entier compris entre -2147483648 et 2147483647\n";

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
  // Any height is drawn whole, however tall.
  {.name = "square_1001", .input = "c 1001", .out = menu + hauteur + carre(1001)},
  {.name = "square_5000", .input = "c\n5000\n", .out = menu + hauteur + carre(5000)},
  {.name = "triangle_2", .input = "t\n2\n", .out = menu + hauteur + "*\n**\n***\n"},
  {.name = "triangle_0", .input = "t\n0\n", .out = menu + hauteur + "*\n"},
  {.name = "triangle_negative", .input = "t\n-1\n", .out = menu + hauteur},
  {.name = "triangle_1001", .input = "t1001\n", .out = menu + hauteur + triangle(1001)},
  // Rows longer than one block of stars.
  {.name = "triangle_5000", .input = "t\n5000\n", .out = menu + hauteur + triangle(5000)},
  {.name = "height_no_number", .input = "c\nabc\n", .out = menu + hauteur, .err = erreur, .status = 1},
  {.name = "height_end_of_input", .input = "t\n", .out = menu + hauteur,
   .err = "Découpage: fin de l'entrée avant la hauteur\n", .status = 1},
  // "%d" would wrap 4294967298 to 2 and draw a figure.
  {.name = "height_beyond_32_bits", .input = "c\n4294967298\n", .out = menu + hauteur, .err = hors, .status = 1},
  {.name = "height_just_beyond_32_bits", .input = "t\n2147483648\n", .out = menu + hauteur, .err = hors, .status = 1},
  {.name = "height_below_32_bits", .input = "c\n-2147483649\n", .out = menu + hauteur, .err = hors, .status = 1},
}), essai::case_name);

TEST(DecoupagePrompt, ChoiceAndHeightPromptsAreSeenBeforeTheReads) {
  for (const auto screen : essai::screens) {
    SCOPED_TRACE(essai::name(screen));
    if (screen == essai::Screen::terminal) ESSAI_TERMINAL_NEEDED();
    const auto r = essai::converse(programs::decoupage, {{menu, "c\n"}, {hauteur, "1\n"}}, {}, {}, screen);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(essai::shown(r.out), essai::shown(menu + hauteur + carre(1)));
    EXPECT_EQ(r.status, 0);
  }
}

// A terminal that hangs up once the choice is typed: the read of the height fails, and says so.
TEST(DecoupageHangUp, TheHeightCannotBeRead) {
  ESSAI_TERMINAL_NEEDED();
  const auto r = essai::hang_up(programs::decoupage, {{menu, "c\n"}, {hauteur, ""}});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(essai::shown(r.out), essai::shown(menu + hauteur));
  EXPECT_EQ(r.err, "Découpage: lecture impossible : Input/output error\n");
  EXPECT_EQ(r.status, 1);
}

// The tallest figure is accepted and drawn until its output is lost, then the run ends at once
// with the write error: a full device, or a reader that goes away while SIGPIPE is ignored.
TEST(DecoupageTallest, StopsOnceItsOutputIsLost) {
  struct Lost {
    const char* name;
    essai::Run how;
    std::string reason;
  };
  const std::vector<Lost> losses = {
    {"dev_full", {.out = essai::Stream::dev_full}, "No space left on device"},
    {"reader_gone", {.reader_leaves_after = 100000, .sigpipe_ignored = true}, "Broken pipe"},
  };
  for (const char* choice : {"c", "t"}) {
    for (auto lost : losses) {
      SCOPED_TRACE(std::string(choice) + " to " + lost.name);
      lost.how.input = std::string(choice) + " 2147483647\n";
      const auto r = essai::run(programs::decoupage, lost.how);
      EXPECT_EQ(r.fault, "");
      EXPECT_EQ(r.err, "Découpage: écriture impossible : " + lost.reason + "\n");
      EXPECT_EQ(r.status, 1);
    }
  }
}

}  // namespace
