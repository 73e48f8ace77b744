// The careful reading of a number, read in the sources themselves: one text in every reader, and
// the one the README shows. The sources are the same bytes on every machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

Lines lines_of(const fs::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const Lines& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The function `lire` of `file`, from its first line to its closing brace.
Lines function_lire(const fs::path& file) {
  const Lines all = lines_of(file);
  Lines lire;
  for (const auto& line : all) {
    if (lire.empty() && !line.starts_with("bool lire(")) continue;
    lire.push_back(line);
    if (line == "}") break;
  }
  EXPECT_FALSE(lire.empty()) << file << " has no function lire";
  return lire;
}

// The lines of `lines` that match none of `patterns`.
Lines without(const Lines& lines, const std::vector<std::string>& patterns) {
  Lines kept;
  for (const auto& line : lines) {
    bool matched = false;
    for (const auto& pattern : patterns) matched = matched || std::regex_search(line, std::regex(pattern));
    if (!matched) kept.push_back(line);
  }
  return kept;
}

// Every `from` of `text` made `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// One reader and what is its own: the program's name, the subject of its messages (and the
// argument that carries it), and the lines or words that the program needs in particular.
struct Reader {
  const char* file;
  const char* name;
  std::string subject;
  std::string argument;  // after the format, as ", jour"
  std::vector<std::string> particular{};  // lines set aside
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

// The body of `reader`'s reading, its own set aside: from the prompt's flush to the end of the
// failures, without the signature and the storing of the value.
std::string body(const Reader& reader) {
  Lines lines;
  if (std::string(reader.file) == "figures/Découpage.cpp") {
    // Inline in main, after the height prompt, one level deeper, ending the run where lire
    // returns false.
    const Lines all = lines_of(fs::path(SOURCES) / reader.file);
    bool in = false;
    for (const auto& line : all) {
      if (line.find("std::puts(\"Hauteur \");") != std::string::npos) {
        in = true;
        continue;
      }
      if (in && line.starts_with("    if (choix == 'c')")) break;
      if (in) lines.push_back(line.substr(std::min<std::size_t>(2, line.size())));
    }
    EXPECT_FALSE(lines.empty()) << "no reading of the height in " << reader.file;
  } else {
    lines = function_lire(fs::path(SOURCES) / reader.file);
    // The signature, the value stored, the success and the closing brace.
    lines = without(lines, {"^bool lire\\(", "^  \\*?valeur = ", "^  return true;$", "^}$"});
  }
  lines = without(lines, reader.particular);
  // The subject only where the messages name it: "%s" is also the place of a reason.
  for (auto& line : lines) {
    if (line.find("doit être") == std::string::npos && line.find("fin de l'entrée avant") == std::string::npos) continue;
    if (!reader.argument.empty()) line = replaced(line, "\\n\"" + reader.argument + ")", "\\n\")");
    line = replaced(line, reader.subject, "SUJET");
  }
  std::string text = joined(lines);
  text = replaced(text, "return 1;", "return false;");
  return replaced(text, std::string("\"") + reader.name + ": ", "\"NOM: ");
}

// Découpage's height prompt is a whole line: the newline that the others add on a terminal
// before the end of the input is not written there, and its branch is one line.
std::string without_terminal_newline(std::string text) {
  const std::regex branch(
    "    else \\{\n      // The prompt ends without a newline[^\n]*\n      if \\(isatty[^\n]*\n      (std::fprintf[^\n]*)\n    \\}\n");
  return std::regex_replace(text, branch, "    else $1\n");
}

const Reader foulees{"calculators/Foulées.cpp", "Foulées", "la distance", ""};
const std::vector<Reader> integers = {
  {"calculators/Affluence.cpp", "Affluence", "le nombre de visiteurs du %s", ", jour"},
  {"calculators/doubleur.cpp", "doubleur", "la valeur", ""},
  {"demos/Debordement.cpp", "Debordement", "la valeur", ""},
  // Its subject, the count or a position, is written only when a read fails.
  {"tables/Singletons.cpp", "Singletons", "%s", ", sujet",
   {"^    // Written only on the way out", "^    // read itself\\.$", "^    char sujet\\[32\\]", "snprintf\\(sujet"}},
  {"figures/Découpage.cpp", "Découpage", "la hauteur", ""},
};
const Reader monnaie{"calculators/Monnaie.cpp", "Monnaie", "le montant payé", ""};
const Reader telescopage{"calculators/telescopage.cpp", "telescopage", "la valeur", ""};

class IntegerReader : public testing::TestWithParam<Reader> {};

// Every integer reader is Foulées' lire, line for line and comment for comment.
TEST_P(IntegerReader, TheSameTextAsTheOthers) {
  std::string expected = body(foulees);
  if (std::string(GetParam().file) == "figures/Découpage.cpp") expected = without_terminal_newline(expected);
  EXPECT_EQ(body(GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(Sources, IntegerReader, testing::ValuesIn(integers),
                         [](const auto& row) { return std::string(row.param.name) == "Découpage" ? std::string("Decoupage") : std::string(row.param.name); });

TEST(RealReader, TheSameTextInBoth) { EXPECT_EQ(body(telescopage), body(monnaie)); }

// A real is read as an integer is, but for the conversion itself: the integer's long long, its
// range and its words, the real's read with C's character table.
TEST(RealReader, TheIntegersTextButForTheConversion) {
  const auto as_lines = [](const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  const Lines integer = without(as_lines(body(foulees)), {
    "^  // Read wider than an int", "^  long long lu = 0;$", "scanf\\(\"%lld\", &lu\\)",
    "^  // No 32-bit integer", "^  // memory, or the end of the input\\.$", "^  if \\(convertis != 1 \\|\\| lu",
    "compris entre -2147483648 et 2147483647", "doit être un entier\\\\n"});
  const Lines real = without(as_lines(body(monnaie)), {
    "^  // scanf matches inf and nan", "^  // INF to a dotless", "^  // reasons, with the read's errno",
    "setlocale\\(LC_CTYPE", "scanf\\(\"%f\", &valeur\\)", "raison", "^  // No number: ",
    "^  if \\(convertis != 1\\) \\{$", "doit être un nombre réel\\\\n"});
  EXPECT_EQ(joined(real), joined(integer));
}

// The README shows the integer readers' lire whole, with a number at the lines it explains:
// Foulées' without its comments, as a student finds it.
TEST(Readme, ShowsTheReadersLireAsItIs) {
  const Lines readme = lines_of(fs::path(SOURCES) / "README.md");
  Lines shown;
  for (const auto& line : readme) {
    if (shown.empty() && !line.starts_with("bool lire(")) continue;
    shown.push_back(std::regex_replace(line, std::regex(" +// [0-9]+$"), ""));
    if (line == "}") break;
  }
  ASSERT_FALSE(shown.empty()) << "the README shows no lire";
  EXPECT_EQ(joined(shown), joined(without(function_lire(fs::path(SOURCES) / foulees.file), {"^ *// "})));
}

}  // namespace
