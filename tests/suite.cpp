// What every program of the suite keeps: how it is linked.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "programs.hpp"
#include "run.hpp"

namespace {

struct Linked {
  const char* name;
  std::filesystem::path program;
  bool math = false;  // libm too
};

void PrintTo(const Linked& l, std::ostream* os) { *os << l.name; }

const std::vector<Linked> all = {
  {"Singletons", programs::singletons}, {"Remplissage", programs::remplissage},
  {"Feston", programs::feston}, {"Decoupage", programs::decoupage},
  {"Monnaie", programs::monnaie}, {"Foulees", programs::foulees},
  {"Affluence", programs::affluence}, {"doubleur", programs::doubleur},
  {"telescopage", programs::telescopage, true}, {"quillard", programs::quillard},
  {"numerotation", programs::numerotation}, {"Challenger", programs::challenger},
  {"envers", programs::envers}, {"Variete", programs::variete},
  {"Debordement", programs::debordement}, {"Extremites", programs::extremites},
  {"Poussiere", programs::poussiere}, {"Flopee", programs::flopee},
};

class Linking : public testing::TestWithParam<Linked> {};

// A program that loads the C++ runtime takes about twice as long to start as the same program
// in C; only the C library (and the math library where it is used) may be loaded.
TEST_P(Linking, LoadsOnlyTheSystemLibraries) {
#ifdef SANITIZED
  GTEST_SKIP() << "the sanitizers bring their own run-time libraries";
#endif
  const auto r = essai::run("/usr/bin/ldd", {.args = {GetParam().program.string()}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::set<std::string> allowed{"linux-vdso.so.1", "libc.so.6", "/lib64/ld-linux-x86-64.so.2"};
  if (GetParam().math) allowed.insert("libm.so.6");
  std::set<std::string> loaded;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string library;
    words >> library;
    loaded.insert(library);
    EXPECT_TRUE(allowed.contains(library)) << library << " is loaded";
  }
  EXPECT_TRUE(loaded.contains("libc.so.6"));
  if (GetParam().math) {
    EXPECT_TRUE(loaded.contains("libm.so.6"));
  }
}

INSTANTIATE_TEST_SUITE_P(Suite, Linking, testing::ValuesIn(all),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
