// The value demonstrations: fixed outputs, whatever the arguments and the input.
#include <gtest/gtest.h>

#include <cstdio>

#include "programs.hpp"
#include "table.hpp"

namespace {

using essai::Case;

std::string cubes() {
  std::string s;
  for (long long i = 0; i <= 1000; ++i) s += std::to_string(i * i * i) + "\n";
  return s;
}

// What -0/0 divided at run time gives, as "%f" writes it.
[[maybe_unused]] std::string nan_at_run_time() {
  volatile double zero = 0.0;
  char text[16];
  std::snprintf(text, sizeof text, "%f", -0.0 / zero);
  return text;
}

// The NaN that 0/0 gives when it is divided at run time, as "%f" writes it: the default NaN of
// the machine's floating point. Its sign bit is set on x86 (x32 too) and in the software
// floating point of armel, clear on the other machines Debian builds for, ports included. On
// any other, it is what the same division gives in this test at run time.
std::string nan_delivered() {
#if defined(__x86_64__) || defined(__i386__) || (defined(__arm__) && defined(__SOFTFP__))
  return "-nan";
#elif defined(__aarch64__) || defined(__arm__) || defined(__powerpc__) || defined(__s390x__) || \
    defined(__mips64) || (defined(__riscv) && __riscv_xlen == 64) || defined(__loongarch64) || \
    defined(__m68k__) || defined(__hppa__) || (defined(__sparc__) && defined(__arch64__)) || defined(__sh__)
  return "nan";
#elif defined(__alpha__)
  // qemu-alpha gives the positive default NaN. A real Alpha traps the invalid divt/su and the
  // kernel's software completion makes the NaN, expected with its sign bit set ("-nan"); that
  // is not seen here, so a real one is compared with its own division.
  return programs::emulator.empty() ? nan_at_run_time() : "nan";
#else
  return nan_at_run_time();
#endif
}

struct Fixed {
  const char* name;
  std::filesystem::path program;
  std::string out;
};

void PrintTo(const Fixed& f, std::ostream* os) { *os << f.name; }

const std::vector<Fixed> fixed = {
  {"Variete", programs::variete,
   "77\n77\n77\n77\n77\n77\n77\n77\n77\n77\n77.000000\n77.000000\n77.000000\n77\n77\n"},
  // On x86, "nan" without its sign would mean the compiler folded 0/0 instead of the processor.
  {"Extremites", programs::extremites, "inf\n-inf\n" + nan_delivered() + "\n"},
  // Rounded from the exact value ...1213554...: the twelfth decimal is 4.
  {"Poussiere", programs::poussiere, "12345.678910111214\n"},
  {"Flopee", programs::flopee, cubes()},
};

class Demo : public testing::TestWithParam<Fixed> {};

TEST_P(Demo, WritesItsFixedOutput) {
  const auto& demo = GetParam();
  for (const essai::Run& how : {essai::Run{}, essai::Run{.args = {"-x", "autre"}, .input = "12 abc\n"},
                                essai::Run{.in = essai::Stream::closed}}) {
    const auto r = essai::run(demo.program, how);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(essai::shown(r.out), essai::shown(demo.out));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Outputs, Demo, testing::ValuesIn(fixed),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(DemoSizes, AsDocumented) {
  EXPECT_EQ(fixed[0].out.size(), 66u);
  EXPECT_EQ(fixed[1].out.size(), 10u + nan_delivered().size());
  EXPECT_EQ(fixed[2].out.size(), 19u);
  EXPECT_EQ(fixed[3].out.size(), 9143u);
  EXPECT_TRUE(fixed[3].out.ends_with("994011992\n997002999\n1000000000\n"));
}

// ---- Debordement

const std::string entier = "Entrez un entier : ";

Case octet(std::string typed, std::string byte) {
  return {.name = essai::number_name(typed), .input = std::move(typed) + "\n", .out = entier + std::move(byte) + "\n"};
}

class Debordement : public testing::TestWithParam<Case> {};
TEST_P(Debordement, Runs) { essai::expect_case(programs::debordement, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Byte, Debordement, testing::ValuesIn(std::vector<Case>{
  octet("65", "A"),
  octet("321", "A"),
  octet("-191", "A"),
  octet("97", "a"),
  octet("10", "\n"),
  octet("0", std::string(1, '\0')),
  octet("256", std::string(1, '\0')),
  // Bytes above 127 are written raw, though no valid UTF-8 by themselves.
  octet("200", "\xC8"),
  octet("-56", "\xC8"),
  octet("255", "\xFF"),
  octet("-1", "\xFF"),
  octet("2147483647", "\xFF"),
  octet("-2147483648", std::string(1, '\0')),
  {.name = "no_number", .input = "A\n", .out = entier,
   .err = "Debordement: la valeur doit être un entier\n", .status = 1},
  {.name = "beyond_32_bits", .input = "2147483648\n", .out = entier,
   .err = "Debordement: la valeur doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
  {.name = "below_32_bits", .input = "-2147483649\n", .out = entier,
   .err = "Debordement: la valeur doit être un entier compris entre -2147483648 et 2147483647\n", .status = 1},
}), essai::case_name);

TEST(DebordementPrompt, IsSeenBeforeTheRead) {
  for (const auto screen : essai::screens) {
    SCOPED_TRACE(essai::name(screen));
    if (screen == essai::Screen::terminal) ESSAI_TERMINAL_NEEDED();
    const auto r = essai::converse(programs::debordement, {{entier, "66\n"}}, {}, {}, screen);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.out, entier + "B\n");
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
