// What every program of the suite keeps: how it is linked.
#include <gtest/gtest.h>

#include <elf.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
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

// The dynamic loader that a program names in its PT_INTERP header, read from its file (the
// programs are built for the machine this test runs on, in its byte order).
std::string interpreter(const std::filesystem::path& program) {
  const std::string elf = essai::read_file(program);
  const bool wide = elf.size() > EI_CLASS && elf[EI_CLASS] == ELFCLASS64;
  const auto header = [&](auto ehdr, auto phdr) -> std::string {
    if (elf.size() < sizeof ehdr) return {};
    std::memcpy(&ehdr, elf.data(), sizeof ehdr);
    for (std::size_t i = 0; i < ehdr.e_phnum; ++i) {
      const std::size_t at = ehdr.e_phoff + i * sizeof phdr;
      if (at + sizeof phdr > elf.size()) return {};
      std::memcpy(&phdr, elf.data() + at, sizeof phdr);
      if (phdr.p_type == PT_INTERP && phdr.p_offset + phdr.p_filesz <= elf.size())
        return std::string(elf.c_str() + phdr.p_offset);
    }
    return {};
  };
  return wide ? header(Elf64_Ehdr{}, Elf64_Phdr{}) : header(Elf32_Ehdr{}, Elf32_Phdr{});
}

// The loader of the machines Debian builds for, ports included, as Debian names it; on any other
// machine, the one the programs name.
std::string loader_of_this_machine() {
#if defined(__x86_64__) && defined(__ILP32__)
  return "/libx32/ld-linux-x32.so.2";
#elif defined(__x86_64__)
  return "/lib64/ld-linux-x86-64.so.2";
#elif defined(__i386__)
  return "/lib/ld-linux.so.2";
#elif defined(__aarch64__)
  return "/lib/ld-linux-aarch64.so.1";
#elif defined(__arm__) && defined(__ARM_PCS_VFP)
  return "/lib/ld-linux-armhf.so.3";
#elif defined(__arm__)
  return "/lib/ld-linux.so.3";
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return "/lib64/ld64.so.2";
#elif defined(__s390x__)
  return "/lib/ld64.so.1";
#elif defined(__mips64) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return "/lib64/ld.so.1";
#elif defined(__riscv) && __riscv_xlen == 64
  return "/lib/ld-linux-riscv64-lp64d.so.1";
#elif defined(__loongarch64)
  return "/lib64/ld-linux-loongarch-lp64d.so.1";
#elif defined(__powerpc64__)
  return "/lib64/ld64.so.1";
#elif defined(__m68k__) || defined(__hppa__) || defined(__powerpc__)
  return "/lib/ld.so.1";
#elif defined(__sparc__) && defined(__arch64__)
  return "/lib64/ld-linux.so.2";
#elif defined(__alpha__) || defined(__sh__)
  return "/lib/ld-linux.so.2";
#else
  return interpreter(programs::singletons);
#endif
}

const std::string loader = loader_of_this_machine();

// The C library's and the math library's names: Alpha's carry a version of their own.
#if defined(__alpha__)
const std::string libc = "libc.so.6.1", libm = "libm.so.6.1";
#else
const std::string libc = "libc.so.6", libm = "libm.so.6";
#endif

// A program that loads the C++ runtime takes about twice as long to start as the same program
// in C; only the C library (and the math library where it is used) may be loaded. The loader
// lists what it loads, as ldd has it do, and under an emulator too.
TEST_P(Linking, LoadsOnlyTheSystemLibraries) {
#ifdef SANITIZED
  GTEST_SKIP() << "the sanitizers bring their own run-time libraries";
#endif
  const auto r = essai::run(GetParam().program, {.env = {"LD_TRACE_LOADED_OBJECTS=1"}});
  ASSERT_EQ(r.status, 0) << r.err;
  // The kernel's virtual library bears another name on each machine, and none under qemu.
  std::set<std::string> allowed{"linux-vdso.so.1", "linux-gate.so.1", "linux-vdso64.so.1",
                                libc, loader};
#ifdef RUNTIME_PARTAGE
  // Built to load the C++ runtime rather than hold it.
  allowed.insert({"libstdc++.so.6", "libgcc_s.so.1", libm});
#endif
  if (GetParam().math) allowed.insert(libm);
  std::set<std::string> loaded;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string library;
    words >> library;
    loaded.insert(library);
    EXPECT_TRUE(allowed.contains(library)) << library << " is loaded";
  }
  EXPECT_TRUE(loaded.contains(libc));
  EXPECT_TRUE(loaded.contains(loader));
  EXPECT_EQ(interpreter(GetParam().program), loader);
  if (GetParam().math) {
    EXPECT_TRUE(loaded.contains(libm));
  }
}

INSTANTIATE_TEST_SUITE_P(Suite, Linking, testing::ValuesIn(all),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace

// ---- The fault table: every program against what can go wrong around it.

namespace {

namespace fs = std::filesystem;

const fs::path scores = fs::path(SCORES) / "Fichiers" / "top10";

struct Program {
  const char* name;
  fs::path path;
  std::vector<std::string> args;  // what a normal run is given
  std::string input;
  std::vector<int> statuses = {0, 1};  // every status the program may end with
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

const std::vector<Program> programs_ = {
  {"Singletons", programs::singletons, {}, "3 1 2 3\n"},
  {"Remplissage", programs::remplissage, {}, ""},
  {"Feston", programs::feston, {}, ""},
  {"Decoupage", programs::decoupage, {}, "t\n3\n"},
  {"Monnaie", programs::monnaie, {}, "10\n"},
  {"Foulees", programs::foulees, {}, "1000\n"},
  {"Affluence", programs::affluence, {}, "1 2 3 4 5\n"},
  {"doubleur", programs::doubleur, {}, "21\n"},
  {"telescopage", programs::telescopage, {}, "3.75\n"},
  {"quillard", programs::quillard, {"copie"}, "abc\n", {0, 1, 2, 3, 4}},
  {"numerotation", programs::numerotation, {}, ""},
  {"Challenger", programs::challenger_essai, {}, "", {0, 1, 2}},
  {"envers", programs::envers, {"abc"}, ""},
  {"Variete", programs::variete, {}, ""},
  {"Debordement", programs::debordement, {}, "65\n"},
  {"Extremites", programs::extremites, {}, ""},
  {"Poussiere", programs::poussiere, {}, ""},
  {"Flopee", programs::flopee, {}, ""},
};

// The files that a normal run works on: "tkt" in the working directory, a score file.
void lay_files(const fs::path& dir) {
  essai::write_file(dir / "tkt", "premier\nsecond\n");
  fs::create_directories(scores.parent_path());
  fs::remove_all(scores);
  essai::write_file(scores, std::string("\x68\x10\x00\x00\x41\x42\x43", 7));
}

// What every run must keep, whatever was done to it.
void expect_sound(const Program& p, const essai::Result& r) {
  EXPECT_EQ(r.fault, "") << "the program must end by itself";
  EXPECT_NE(std::find(p.statuses.begin(), p.statuses.end(), r.status), p.statuses.end())
      << "status " << r.status;
  EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
  if (r.status == 0) {
    EXPECT_EQ(r.err, "") << "a run that succeeds has nothing to report";
  } else {
    EXPECT_NE(r.err, "") << "a failed run says why on standard error";
    EXPECT_TRUE(r.err.ends_with("\n")) << essai::shown(r.err);
  }
}

class Faults : public testing::TestWithParam<Program> {};

// Output that cannot be written is a failure that says so, never a success: the message begins
// with the program's name, as err(3) writes it. quillard's prompts are the exception, and it
// still copies.
TEST_P(Faults, OutputLost) {
  const Program& p = GetParam();
  struct Loss {
    const char* name;
    essai::Run how;
    std::string reason;  // of the write that failed
  };
  const std::vector<Loss> losses = {
    {"dev_full", {.out = essai::Stream::dev_full}, "No space left on device"},
    {"closed", {.out = essai::Stream::closed}, "Bad file descriptor"},
    // EPIPE: the reader went away before the first byte, and SIGPIPE does not end the program.
    {"reader_gone", {.reader_leaves_after = 0, .sigpipe_ignored = true}, "Broken pipe"},
    // Writes fail with EIO; line by line the flush at exit may then have nothing left to fail
    // on, and only the stream's error flag tells.
    {"hung_up_terminal", {.out = essai::Stream::hung_up_terminal}, "Input/output error"},
  };
  for (auto loss : losses) {
    SCOPED_TRACE(loss.name);
    if (loss.how.out == essai::Stream::hung_up_terminal) ESSAI_TERMINAL_NEEDED();
    essai::Scratch dir;
    lay_files(dir.path());
    loss.how.args = p.args;
    loss.how.input = p.input;
    loss.how.dir = dir.path();
    const auto r = essai::run(p.path, loss.how);
    expect_sound(p, r);
    if (p.path == programs::quillard) {
      EXPECT_EQ(r.status, 0);
      // With descriptor 1 closed the file must not take its number and catch the prompts.
      EXPECT_EQ(essai::read_file(dir.path() / "copie"), p.input);
      continue;
    }
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, programs::names.at(p.path) + ": écriture impossible : " + loss.reason + "\n");
  }
}

std::string french(int number, std::string& why);

// The locales that the readers' reports are tried in: C, C's own in UTF-8, French, and one that
// is not installed anywhere, which setlocale refuses, leaving an errno of its own.
struct Langue {
  const char* lc_all;
  bool french;
};
const Langue langues[] = {{"C", false}, {"C.UTF-8", false}, {"fr_FR.UTF-8", true}, {"xx_XX.UTF-8", false}};

// The system's reason for `number` as a program run in `langue` gives it; empty when French
// cannot be had here, `why` saying why.
std::string reason_in(const Langue& langue, int number, std::string& why) {
  return langue.french ? french(number, why) : std::string(std::strerror(number));
}

// A prompt alone is lost (a full non-blocking pipe, a terminal that failed once) and the later
// writes would go out: the run ends there with the reason of the write that failed, not with
// "Success", in every locale. So does a run that writes nothing after its prompt (Foulées below
// -191) to an output lost for good.
TEST(PromptLost, TheReasonOfTheFailedWrite) {
  const std::vector<std::pair<fs::path, std::string>> readers = {
    {programs::singletons, "2 1 2\n"}, {programs::decoupage, "t\n3\n"}, {programs::monnaie, "10\n"},
    {programs::foulees, "1000\n"}, {programs::affluence, "1 2 3 4 5\n"}, {programs::doubleur, "21\n"},
    {programs::telescopage, "3.75\n"}, {programs::debordement, "65\n"},
  };
  std::string skipped;
  for (const auto& langue : langues) {
    std::string why;
    const std::string mauvais = reason_in(langue, EBADF, why);
    if (mauvais.empty()) {
      skipped += std::string(langue.lc_all) + " is not tried: " + why + "\n";
      continue;
    }
    for (const auto& [path, input] : readers) {
      SCOPED_TRACE(programs::names.at(path) + " in " + langue.lc_all);
      const auto r = essai::run(path, {.input = input,
                                       .env = {std::string("LD_PRELOAD=") + PANNES, "ESSAI_PANNE=fflush EBADF 1",
                                               "ASAN_OPTIONS=verify_asan_link_order=0",
                                               std::string("LC_ALL=") + langue.lc_all}});
      EXPECT_EQ(r.fault, "");
      EXPECT_EQ(r.err, programs::names.at(path) + ": écriture impossible : " + mauvais + "\n");
      EXPECT_EQ(r.status, 1);
    }
  }
  const std::vector<std::pair<essai::Stream, std::string>> lost = {
    {essai::Stream::dev_full, "No space left on device"}, {essai::Stream::closed, "Bad file descriptor"}};
  for (const auto& [out, reason] : lost) {
    SCOPED_TRACE(reason);
    const auto r = essai::run(programs::foulees, {.input = "-192\n", .out = out});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.err, "Foulées: écriture impossible : " + reason + "\n");
    EXPECT_EQ(r.status, 1);
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The prompts shown, and the answer lost: a full disk at the flush that follows the last prompt,
// or a terminal hung up while the program waits for its last answer. The run ends with the reason
// of the write that failed, in the user's language and characters once the number is read. On the
// terminal each line of the answer is written, and fails, as it ends, so that the final flush has
// nothing left to fail on: only the stream's error flag tells.
TEST(ResultLost, AfterThePromptsTheReasonOfTheFailedWrite) {
  struct Reader {
    fs::path path;
    std::vector<essai::Exchange> exchanges;
  };
  const std::vector<Reader> readers = {
    {programs::singletons, {{"Combien d'entiers voulez-vous entrer ? :", "2\n"}, {"Entrez la valeur 1 : ", "1\n"},
                            {"Entrez la valeur 2 : ", "2\n"}}},
    {programs::decoupage, {{" t) Triangle\n c) Carré \n q) Quitter\nVotre choix ? ", "t\n"}, {"Hauteur \n", "3\n"}}},
    // The choice answered, and the height's prompt, a line of its own, lost as it is written.
    {programs::decoupage, {{" t) Triangle\n c) Carré \n q) Quitter\nVotre choix ? ", "t\n"}}},
    {programs::monnaie, {{"Combien avez vous payé ? :", "10\n"}}},
    {programs::foulees, {{"Entrez une distance en mètres : ", "1000\n"}}},
    {programs::affluence, {{"Nombre visiteurs lundi : ", "1\n"}, {"Nombre visiteurs mardi : ", "2\n"},
                           {"Nombre visiteurs mercredi : ", "3\n"}, {"Nombre visiteurs jeudi : ", "4\n"},
                           {"Nombre visiteurs vendredi : ", "5\n"}}},
    {programs::doubleur, {{"Entrez un entier : ", "21\n"}}},
    {programs::telescopage, {{"rentrez un réel :", "3.75\n"}}},
    {programs::debordement, {{"Entrez un entier : ", "65\n"}}},
  };
  for (const auto& [path, exchanges] : readers) {
    const std::string name = programs::names.at(path);
    SCOPED_TRACE(name);
    std::string prompts, input;
    for (const auto& [prompt, answer] : exchanges) {
      prompts += prompt;
      input += answer;
    }
    for (const auto& langue : langues) {
      std::string why;
      const std::string plein = reason_in(langue, ENOSPC, why);
      if (plein.empty()) continue;
      SCOPED_TRACE(langue.lc_all);
      // Each prompt is flushed before its read: the flush after the last one is the answer's.
      const auto full = essai::run(path, {.input = input,
                                          .env = {std::string("LD_PRELOAD=") + PANNES,
                                                  "ESSAI_PANNE=fflush ENOSPC 1 " + std::to_string(exchanges.size()),
                                                  "ASAN_OPTIONS=verify_asan_link_order=0",
                                                  std::string("LC_ALL=") + langue.lc_all}});
      EXPECT_EQ(full.fault, "");
      EXPECT_EQ(essai::shown(full.out), essai::shown(prompts));
      EXPECT_EQ(full.err, name + ": écriture impossible : " + plein + "\n");
      EXPECT_EQ(full.status, 1);
    }
    if (!essai::terminals()) continue;
    const auto hung_up = essai::hung_up_after(path, exchanges);
    EXPECT_EQ(hung_up.fault, "");
    EXPECT_EQ(essai::shown(hung_up.out), essai::shown(prompts));
    EXPECT_EQ(hung_up.err, name + ": écriture impossible : Input/output error\n");
    EXPECT_EQ(hung_up.status, 1);
  }
  std::string skipped;
  for (const auto& langue : langues) {
    std::string why;
    if (reason_in(langue, ENOSPC, why).empty()) skipped += std::string(langue.lc_all) + " is not tried: " + why + "\n";
  }
  if (!essai::terminals()) skipped += "no pseudo-terminal can be opened here: the hung-up terminal is not tried\n";
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The programs that ask nothing flush their output once, at the end: when that flush fails, after
// whatever the full buffers already wrote, the run fails and says why. (quillard writes without
// a buffer.)
TEST(LastFlushLost, TheReasonOfTheFailedWrite) {
  for (const Program& p : programs_) {
    if (!p.input.empty() || p.path == programs::quillard) continue;
    SCOPED_TRACE(p.name);
    essai::Scratch dir;
    lay_files(dir.path());
    const auto r = essai::run(p.path, {.args = p.args, .dir = dir.path(),
                                       .env = {std::string("LD_PRELOAD=") + PANNES, "ESSAI_PANNE=fflush ENOSPC 1",
                                               "ASAN_OPTIONS=verify_asan_link_order=0"}});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.err, programs::names.at(p.path) + ": écriture impossible : No space left on device\n");
    EXPECT_EQ(r.status, 1);
  }
}

// A long output stops as soon as the loss shows: the reader takes the first bytes and leaves.
// (An output that fits in the pipe would be written whole before the reader could leave.)
TEST(LongOutput, StopsOnceTheReaderIsGone) {
  struct Long {
    const char* name;
    fs::path path;
    std::string input;
  };
  std::string million = "1000000\n";
  for (int i = 0; i < 1000000; ++i) million += std::to_string(i) + "\n";
  const std::vector<Long> longs = {
    {"Singletons", programs::singletons, million},
    {"Decoupage", programs::decoupage, "t 2147483647\n"},
  };
  for (const auto& l : longs) {
    SCOPED_TRACE(l.name);
    const auto r = essai::run(l.path, {.input = l.input, .reader_leaves_after = 1, .sigpipe_ignored = true});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.err, programs::names.at(l.path) + ": écriture impossible : Broken pipe\n");
    EXPECT_EQ(r.status, 1);
  }
}

std::string random_bytes() {
  std::string s;
  std::uint32_t x = 2463534242u;
  for (int i = 0; i < 4096; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s += static_cast<char>(x & 0xFF);
  }
  return s;
}

struct Hostile {
  const char* name;
  essai::Stream in;
  std::string bytes;
};

const std::vector<Hostile> hostile = {
  {"closed", essai::Stream::closed, ""},
  {"empty", essai::Stream::pipe, ""},
  {"directory", essai::Stream::directory, ""},
  {"random_bytes", essai::Stream::pipe, random_bytes()},
  {"a_mebibyte_of_digits", essai::Stream::pipe, std::string(1 << 20, '7') + "\n"},
  {"four_hundred_digits", essai::Stream::pipe, std::string(400, '9') + "\n"},
  {"minus", essai::Stream::pipe, "-\n"},
  {"plus", essai::Stream::pipe, "+\n"},
  {"nan", essai::Stream::pipe, "nan\n"},
  {"inf", essai::Stream::pipe, "inf\n"},
  {"hex_float", essai::Stream::pipe, "0x1p3\n"},
  {"nul_byte", essai::Stream::pipe, std::string(1, '\0') + "\n"},
  {"menu_letter_then_digits", essai::Stream::pipe, "t" + std::string(5000, '9') + "\n"},
};

TEST_P(Faults, HostileStandardInput) {
  const Program& p = GetParam();
  for (const auto& h : hostile) {
    SCOPED_TRACE(h.name);
    essai::Scratch dir;
    lay_files(dir.path());
    const auto r = essai::run(p.path, {.args = p.args, .input = h.bytes, .dir = dir.path(), .in = h.in});
    expect_sound(p, r);
    if (p.path == programs::quillard && r.status == 0) {
      EXPECT_TRUE(essai::read_file(dir.path() / "copie") == h.bytes);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Suite, Faults, testing::ValuesIn(programs_),
                         [](const auto& row) { return std::string(row.param.name); });

// A read of standard input that fails is no text: it says so, with the system's reason, and
// is not taken for a number that could not be read.
TEST(ReadFails, ToldApartFromInputThatIsNoNumber) {
  // Arrays, not vectors: g++ 16 at -O2 warns of a delete that its own inlining made up
  // (-Wfree-nonheap-object) when two such vectors end here.
  const fs::path readers[] = {
    programs::singletons, programs::decoupage, programs::monnaie, programs::foulees,
    programs::affluence, programs::doubleur, programs::telescopage, programs::debordement,
  };
  const std::pair<essai::Stream, int> failures[] = {{essai::Stream::directory, EISDIR}, {essai::Stream::closed, EBADF}};
  std::string skipped;
  for (const auto& langue : langues) {
    for (const auto& [in, number] : failures) {
      std::string why;
      const std::string raison = reason_in(langue, number, why);
      if (raison.empty()) {
        skipped += std::string(langue.lc_all) + " is not tried: " + why + "\n";
        continue;
      }
      for (const auto& path : readers) {
        SCOPED_TRACE(programs::names.at(path) + ", " + raison + ", in " + langue.lc_all);
        essai::Scratch dir;
        const auto r = essai::run(path, {.dir = dir.path(), .env = {std::string("LC_ALL=") + langue.lc_all}, .in = in});
        EXPECT_EQ(r.fault, "");
        EXPECT_EQ(r.err, programs::names.at(path) + ": lecture impossible : " + raison + "\n");
        EXPECT_EQ(r.status, 1);
      }
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// The C library holds every digit of a number in memory while it converts it: under a small
// address space, 16 MiB of digits exhaust it. That is said as such, not taken for no number.
TEST(MemoryRunsOut, WhileANumberIsConverted) {
#ifdef SANITIZED
  GTEST_SKIP() << "the sanitizers' run-time reserves more address space than the limit";
#endif
  if (!programs::emulator.empty()) GTEST_SKIP() << "an emulator needs more address space than the limit";
  const std::string digits = std::string(16 << 20, '0') + "21\n";
  const std::vector<std::pair<fs::path, std::string>> readers = {
    {programs::singletons, ""}, {programs::singletons, "2\n"}, {programs::decoupage, "c\n"},
    {programs::monnaie, ""}, {programs::foulees, ""}, {programs::affluence, "1 2 "}, {programs::doubleur, ""},
    {programs::telescopage, ""}, {programs::debordement, ""},
  };
  for (const auto& [path, before] : readers) {
    SCOPED_TRACE(programs::names.at(path) + " after \"" + essai::shown(before) + "\"");
    const auto r = essai::run(path, {.input = before + digits, .address_space = 16LL << 20});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.err, programs::names.at(path) + ": mémoire épuisée\n");
    EXPECT_EQ(r.status, 1);
  }
}

// Singletons keeps every distinct value: a million of them do not fit in 16 MiB.
TEST(MemoryRunsOut, SingletonsTable) {
#ifdef SANITIZED
  GTEST_SKIP() << "the sanitizers' run-time reserves more address space than the limit";
#endif
  if (!programs::emulator.empty()) GTEST_SKIP() << "an emulator needs more address space than the limit";
  std::string input = "1000000\n";
  for (int i = 0; i < 1000000; ++i) input += std::to_string(i) + "\n";
  const auto r = essai::run(programs::singletons, {.input = input, .address_space = 16LL << 20});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "Singletons: mémoire épuisée\n");
  EXPECT_EQ(r.status, 1);
}

// Started under another name (an ASCII one in PATH, a link), a program does the same: its
// messages name it as it is, whatever argv[0] says. The clock is fixed for the random draws.
TEST_P(Faults, TheSameWhateverTheNameThatStartsIt) {
  const Program& p = GetParam();
  const std::vector<std::string> env = {std::string("LD_PRELOAD=") + HORLOGE, "ESSAI_HORLOGE=1766375528",
                                        "ASAN_OPTIONS=verify_asan_link_order=0"};
  std::vector<essai::Result> results;
  for (const std::string argv0 : {"", "/usr/bin/un-autre-nom"}) {
    essai::Scratch dir;
    lay_files(dir.path());
    results.push_back(essai::run(p.path, {.args = p.args, .input = p.input, .dir = dir.path(), .env = env,
                                          .argv0 = argv0}));
  }
  EXPECT_EQ(results[1].fault, "");
  EXPECT_EQ(essai::shown(results[1].out), essai::shown(results[0].out));
  EXPECT_EQ(results[1].err, results[0].err);
  EXPECT_EQ(results[1].status, results[0].status);
  EXPECT_EQ(results[1].status, 0) << results[1].err;
}

// In a French locale the system's reasons come in French, and standard output keeps the very
// bytes it has in C: no number is read or written in another way.
TEST_P(Faults, TheSameBytesInAFrenchLocale) {
  const locale_t francais = newlocale(LC_ALL_MASK, "fr_FR.UTF-8", nullptr);
  if (francais == nullptr) GTEST_SKIP() << "the locale fr_FR.UTF-8 is not installed (locale-gen)";
  freelocale(francais);
  const Program& p = GetParam();
  const std::vector<std::string> horloge = {std::string("LD_PRELOAD=") + HORLOGE, "ESSAI_HORLOGE=1766375528",
                                            "ASAN_OPTIONS=verify_asan_link_order=0"};
  std::vector<essai::Result> results;
  for (const char* locale : {"LC_ALL=C", "LC_ALL=fr_FR.UTF-8"}) {
    essai::Scratch dir;
    lay_files(dir.path());
    auto env = horloge;
    env.emplace_back(locale);
    results.push_back(essai::run(p.path, {.args = p.args, .input = p.input, .dir = dir.path(), .env = env}));
  }
  EXPECT_EQ(results[1].fault, "");
  EXPECT_EQ(essai::shown(results[1].out), essai::shown(results[0].out));
  EXPECT_EQ(results[1].err, "");
  EXPECT_EQ(results[1].status, 0);
}

// What this C library says of `number` in French, whatever LANGUAGE the test was started with:
// it would win over the locale here, and the runs are started without it. Empty when no French
// can be had: no fr_FR.UTF-8 locale, or no French translations of the C library (libc-l10n).
std::string french(int number, std::string& why) {
  const locale_t francais = newlocale(LC_ALL_MASK, "fr_FR.UTF-8", nullptr);
  if (francais == nullptr) {
    why = "the locale fr_FR.UTF-8 is not installed (locale-gen)";
    return "";
  }
  const char* const language = std::getenv("LANGUAGE");
  const std::string kept = language == nullptr ? "" : language;
  unsetenv("LANGUAGE");
  const std::string text = strerror_l(number, francais);
  if (language != nullptr) setenv("LANGUAGE", kept.c_str(), 1);
  freelocale(francais);
  if (text == std::strerror(number)) {
    why = "the C library has no French translations here (Debian: libc-l10n)";
    return "";
  }
  return text;
}

// In a French locale each program gives the system's reason in French and in the user's
// characters: without its setlocale calls it would be English, or "p?riph?rique".
TEST_P(Faults, TheSystemsReasonInFrench) {
  std::string why;
  const std::string plein = french(ENOSPC, why);
  if (plein.empty()) GTEST_SKIP() << why;
  const Program& p = GetParam();
  essai::Scratch dir;
  lay_files(dir.path());
  essai::Run how{.args = p.args, .input = p.input, .dir = dir.path(), .env = {"LC_ALL=fr_FR.UTF-8"},
                 .out = essai::Stream::dev_full};
  std::string expected = programs::names.at(p.path) + ": écriture impossible : " + plein + "\n";
  int status = 1;
  if (p.path == programs::quillard) {
    // Its prompts may be lost; the file it fills may not.
    how.args = {"/dev/full"};
    how.out = essai::Stream::pipe;
    expected = "writing failed: " + plein + "\n";
    status = 3;
  }
  const auto r = essai::run(p.path, how);
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, expected);
  EXPECT_EQ(r.status, status);
}

// ---- Each reading of a number, the same way in every reader

// One number that a reader asks for, reached by what is typed before it.
struct Reader {
  const char* name;
  fs::path path;
  std::string before;  // typed before the number
  int prompts_before;  // prompts flushed before the number's own
  std::string subject;  // what the messages call the number
  bool real = false;    // read as a binary32 real, not as an integer
};

void PrintTo(const Reader& r, std::ostream* os) { *os << r.name; }

const std::vector<Reader> readers_ = {
  {"Singletons_count", programs::singletons, "", 0, "le nombre de valeurs"},
  {"Singletons_value", programs::singletons, "3 7 ", 2, "la valeur n° 2"},
  {"Decoupage", programs::decoupage, "t\n", 1, "la hauteur"},
  {"Monnaie", programs::monnaie, "", 0, "le montant payé", true},
  {"Foulees", programs::foulees, "", 0, "la distance"},
  {"Affluence_monday", programs::affluence, "", 0, "le nombre de visiteurs du lundi"},
  {"Affluence_friday", programs::affluence, "1 2 3 4 ", 4, "le nombre de visiteurs du vendredi"},
  {"doubleur", programs::doubleur, "", 0, "la valeur"},
  {"telescopage", programs::telescopage, "", 0, "la valeur", true},
  {"Debordement", programs::debordement, "", 0, "la valeur"},
};

class Reading : public testing::TestWithParam<Reader> {};

// What the message says when the text typed is no number of the reader's kind.
std::string no_number(const Reader& reader) {
  return programs::names.at(reader.path) + ": " + reader.subject +
         (reader.real ? " doit être un nombre réel\n" : " doit être un entier\n");
}

// A number that does not come is said whole, one line, status 1: the input that ends before it
// apart from text that is none, and from a number outside the 32-bit range.
TEST_P(Reading, NoNumberSaidWhole) {
  const Reader& reader = GetParam();
  const std::string name = programs::names.at(reader.path) + ": ";
  const std::string fin = name + "fin de l'entrée avant " + reader.subject + "\n";
  std::vector<std::pair<std::string, std::string>> rows = {
    {"", fin},
    {" \n\t\n", fin},
    {"x\n", no_number(reader)},
    // A sign whose digits never come: text that is no number, not the end of the input.
    {"-", no_number(reader)},
  };
  if (!reader.real)
    rows.emplace_back("2147483648\n", name + reader.subject + " doit être un entier compris entre -2147483648 et 2147483647\n");
  for (const auto& [typed, err] : rows) {
    SCOPED_TRACE("\"" + essai::shown(typed) + "\"");
    const auto r = essai::run(reader.path, {.input = reader.before + typed});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.status, 1);
  }
}

// When the system lets the reader down around the number, the report is about what failed: the
// prompt's own write, whatever comes after it, and no memory exhausted when a stream's buffer
// could not be had (stdio then reads and writes unbuffered, and the conversion goes on).
TEST_P(Reading, WhenTheSystemFails) {
  const Reader& reader = GetParam();
  const std::string name = programs::names.at(reader.path) + ": ";
  const std::string preload = std::string("LD_PRELOAD=") + PANNES;
  const std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
  const std::string prompt_fails = "ESSAI_PANNE=fflush %s 1 " + std::to_string(reader.prompts_before);
  const auto flush = [&](const char* error) {
    std::string panne = prompt_fails;
    panne.replace(panne.find("%s"), 2, error);
    return panne;
  };
  struct Row {
    const char* name;
    essai::Run how;
    std::string err;
  };
  std::vector<Row> rows = {
    {"no_number_with_output_on_dev_full", {.input = reader.before + "x\n", .out = essai::Stream::dev_full},
     name + "écriture impossible : No space left on device\n"},
    {"prompt_lost_with_enomem_then_a_number", {.input = reader.before + "5\n", .env = {preload, flush("ENOMEM"), asan}},
     name + "écriture impossible : Cannot allocate memory\n"},
    {"prompt_lost_with_enomem_then_no_number", {.input = reader.before + "x\n", .env = {preload, flush("ENOMEM"), asan}},
     name + "écriture impossible : Cannot allocate memory\n"},
    {"no_stream_buffer_then_no_number", {.input = reader.before + "x\n", .env = {preload, "ESSAI_PANNE=malloc 4096 0", asan}},
     no_number(reader)},
    // The C library keeps a number's first 1024 characters on its stack, then asks for 2048
    // bytes: refused, the memory has run out, whether a newline follows the digits or the input
    // ends right after them (the end flag is then set too).
    {"digits_beyond_the_memory_then_a_newline",
     {.input = reader.before + std::string(1500, '1') + "\n", .env = {preload, "ESSAI_PANNE=malloc 2048 0", asan}},
     name + "mémoire épuisée\n"},
    {"digits_beyond_the_memory_to_the_end",
     {.input = reader.before + std::string(1500, '1'), .env = {preload, "ESSAI_PANNE=malloc 2048 0", asan}},
     name + "mémoire épuisée\n"},
  };
  // scanf leaves ERANGE for a value too small to be stored whole, which is stored all the same.
  if (reader.real) {
    for (const char* tiny : {"1e-45", "7e-42", "1e-38"})
      rows.push_back({tiny, {.input = reader.before + tiny + "\n", .env = {preload, flush("EBADF"), asan}},
                      name + "écriture impossible : Bad file descriptor\n"});
  }
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto r = essai::run(reader.path, row.how);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.status, 1);
  }
}

// The input ends at a prompt, as Ctrl-D at a terminal ends it: on a terminal the message starts
// a line of its own, after the prompt that left the cursor on its line (Découpage's height
// prompt is a whole line, and no empty line comes after it); on a pipe the bytes are the
// program's alone, the message right after the prompt.
TEST_P(Reading, EndOfInputAtAPromptOnALineOfItsOwn) {
  const Reader& reader = GetParam();
  const std::string message = programs::names.at(reader.path) + ": fin de l'entrée avant " + reader.subject + "\n";
  // What comes before the number is typed at the first prompt; the input ends at the number's own.
  const std::map<fs::path, std::string> first_prompt = {
    {programs::singletons, "Combien d'entiers voulez-vous entrer ? :"},
    {programs::decoupage, "Votre choix ? "},
    {programs::affluence, "Nombre visiteurs lundi : "}};
  std::vector<essai::Exchange> exchanges;
  if (!reader.before.empty()) exchanges.push_back({first_prompt.at(reader.path), reader.before});
  for (const auto screen : essai::screens) {
    SCOPED_TRACE(essai::name(screen));
    if (screen == essai::Screen::terminal) ESSAI_TERMINAL_NEEDED();
    const auto r = essai::converse(reader.path, exchanges, {}, {}, screen);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.status, 1);
    ASSERT_TRUE(r.out.ends_with(message)) << essai::shown(r.out);
    const std::string before = r.out.substr(0, r.out.size() - message.size());
    if (reader.path == programs::decoupage) {
      EXPECT_TRUE(before.ends_with("Hauteur \n")) << essai::shown(r.out);
    } else if (screen == essai::Screen::terminal) {
      EXPECT_TRUE(before.ends_with("\n") && !before.ends_with("\n\n")) << essai::shown(r.out);
    } else {
      EXPECT_FALSE(before.empty() || before.ends_with("\n")) << essai::shown(r.out);
    }
  }
}

// Only a terminal that shows both the prompt and the message gets the newline between them: with
// one stream on a terminal and the other elsewhere (a log, a pipe), standard error holds the
// message alone.
TEST_P(Reading, EndOfInputWithOneStreamOnATerminal) {
  ESSAI_TERMINAL_NEEDED();
  const Reader& reader = GetParam();
  const std::string message = programs::names.at(reader.path) + ": fin de l'entrée avant " + reader.subject + "\n";
  for (const auto& [out, err] : {std::pair{essai::Stream::terminal, essai::Stream::pipe},
                                 {essai::Stream::pipe, essai::Stream::terminal}}) {
    SCOPED_TRACE(out == essai::Stream::terminal ? "standard output on a terminal" : "standard error on a terminal");
    const auto r = essai::run(reader.path, {.input = reader.before, .out = out, .err = err});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.err, message);
    EXPECT_EQ(r.status, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Suite, Reading, testing::ValuesIn(readers_),
                         [](const auto& row) { return std::string(row.param.name); });

// Découpage's height prompt alone is lost, the menu's went out: the run ends there, no figure
// drawn; and a lost output is said with its write's reason when no stream buffer could be had.
TEST(DecoupagePrompts, LostOneAtATime) {
  const std::string preload = std::string("LD_PRELOAD=") + PANNES;
  const std::string asan = "ASAN_OPTIONS=verify_asan_link_order=0";
  // A figure that fills the buffer, which would go out while it is drawn, and a height that is
  // none, which would be said as such, if the run went on.
  for (const char* typed : {"c\n2\n", "t\n100\n", "c\nx\n"}) {
    SCOPED_TRACE(typed);
    const auto r = essai::run(programs::decoupage, {.input = typed, .env = {preload, "ESSAI_PANNE=fflush EBADF 1 1", asan}});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(essai::shown(r.out), essai::shown(" t) Triangle\n c) Carré \n q) Quitter\nVotre choix ? "));
    EXPECT_EQ(r.err, "Découpage: écriture impossible : Bad file descriptor\n");
    EXPECT_EQ(r.status, 1);
  }
  for (const char* typed : {"q\n", "c\n2\n"}) {
    SCOPED_TRACE(typed);
    const auto lost = essai::run(programs::decoupage, {.input = typed, .env = {preload, "ESSAI_PANNE=malloc 4096 0", asan},
                                                       .out = essai::Stream::dev_full});
    EXPECT_EQ(lost.fault, "");
    EXPECT_EQ(lost.err, "Découpage: écriture impossible : No space left on device\n");
    EXPECT_EQ(lost.status, 1);
  }
}

TEST(Locale, AFileThatIsMissingInFrench) {
  std::string why;
  const std::string absent = french(ENOENT, why);
  if (absent.empty()) GTEST_SKIP() << why;
  essai::Scratch dir;
  const auto r = essai::run(programs::numerotation, {.dir = dir.path(), .env = {"LC_ALL=fr_FR.UTF-8"}});
  EXPECT_EQ(r.err, "numérotation: tkt : " + absent + "\n");
  EXPECT_EQ(r.status, 1);
}

Program program(const fs::path& path) {
  return *std::find_if(programs_.begin(), programs_.end(), [&](const Program& p) { return p.path == path; });
}

TEST(FileFaults, Numerotation) {
  const Program p = program(programs::numerotation);
  for (const bool directory : {false, true}) {
    essai::Scratch dir;
    if (directory) fs::create_directory(dir.path() / "tkt");
    const auto r = essai::run(p.path, {.dir = dir.path()});
    expect_sound(p, r);
    EXPECT_EQ(r.status, 1);
  }
}

TEST(FileFaults, Challenger) {
  const Program p = program(programs::challenger_essai);
  struct Row {
    const char* name;
    int status;
    std::function<void()> lay;
  };
  const std::vector<Row> rows = {
    {"missing", 1, [] {}},
    {"directory", 2, [] { fs::create_directories(scores); }},
    {"empty", 0, [] { essai::write_file(scores, ""); }},
    {"one_byte", 2, [] { essai::write_file(scores, "x"); }},
    {"76_bytes", 2, [] { essai::write_file(scores, std::string(76, 'a')); }},
    {"77_bytes", 0, [] { essai::write_file(scores, std::string(77, 'a')); }},
    {"78_bytes", 0, [] { essai::write_file(scores, std::string(78, 'a')); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    fs::create_directories(scores.parent_path());
    fs::remove_all(scores);
    row.lay();
    const auto r = essai::run(p.path, {});
    expect_sound(p, r);
    EXPECT_EQ(r.status, row.status);
  }
  fs::remove_all(scores);
}

TEST(FileFaults, Quillard) {
  const Program p = program(programs::quillard);
  essai::Scratch dir;
  fs::create_directory(dir.path() / "dossier");
  for (const auto& [target, status] : {std::pair{"dossier", 2}, {"absent/f", 2}, {"/dev/full", 3}}) {
    SCOPED_TRACE(target);
    const auto r = essai::run(p.path, {.args = {target}, .input = "abc", .dir = dir.path()});
    expect_sound(p, r);
    EXPECT_EQ(r.status, status);
  }
}

}  // namespace

// ---- Manual pages

namespace {

TEST(ManualPages, OnePerProgram) {
  std::set<std::string> names;
  for (const auto& page : programs::pages) names.insert(page.stem().string());
  std::set<std::string> expected;
  for (const auto& p : all) expected.insert(p.program.filename().string());
  EXPECT_EQ(names, expected);
}

// The lines of each example of a page's EXEMPLES section, as a reader sees them: "$ " begins
// a command, the lines after it are what it writes.
std::vector<std::vector<std::string>> examples(const fs::path& page) {
  std::istringstream text(essai::read_file(page));
  std::vector<std::vector<std::string>> found;
  bool section = false, example = false;
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with(".SH")) section = line == ".SH EXEMPLES";
    if (!section) continue;
    if (line == ".EX") {
      example = true;
      found.emplace_back();
      continue;
    }
    if (line == ".EE") example = false;
    if (!example) continue;
    std::string seen;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\\' || i + 1 == line.size()) {
        seen += line[i];
        continue;
      }
      const char next = line[++i];
      if (next == 'e') seen += '\\';
      else if (next == '-') seen += '-';
      else if (next != '&') seen += std::string{'\\', next};
    }
    found.back().push_back(seen);
  }
  return found;
}

// Every example of every page, typed as printed into a shell that finds the programs by the
// names this layout gives them, writes what the page shows ("..." standing for the rest). The
// clock is fixed at the second the random examples were drawn at.
TEST(PageExamples, RunAsPrinted) {
  if (!programs::emulator.empty()) GTEST_SKIP() << "the shell cannot start programs built for another machine";
  std::string path = programs::singletons.parent_path().string();
#ifndef INSTALLES
  // Challenger as built for the tests, listing the sample score file.
  path = programs::challenger_essai.parent_path().string() + ":" + path;
  fs::create_directories(scores.parent_path());
  fs::copy_file(fs::path(SOURCES) / "share" / "top10", scores, fs::copy_options::overwrite_existing);
#endif
  volatile double zero = 0.0;
  char nan[16];
  std::snprintf(nan, sizeof nan, "%f", -0.0 / zero);
  auto pages = programs::pages;
  for (const auto& page : pages) {
    essai::Scratch dir;
    for (const auto& example : examples(page)) {
      std::vector<std::size_t> commands;
      for (std::size_t i = 0; i < example.size(); ++i)
        if (example[i].starts_with("$ ")) commands.push_back(i);
      for (std::size_t c = 0; c < commands.size(); ++c) {
        const std::string command = example[commands[c]].substr(2);
        SCOPED_TRACE(page.filename().string() + ": " + command);
        const std::size_t end = c + 1 < commands.size() ? commands[c + 1] : example.size();
        std::string shown_out;
        bool elided = false;
        for (std::size_t i = commands[c] + 1; i < end; ++i) {
          if (example[i] == "...") {
            elided = true;
            break;
          }
          // The NaN that the page shows for amd64 is this machine's own.
          shown_out += (example[i] == "-nan" && page.stem().string().starts_with("Extr") ? nan : example[i]) + "\n";
        }
        const auto r = essai::run("/bin/sh", {.args = {"-c", command}, .dir = dir.path(),
                                             .env = {"PATH=" + path + ":/usr/bin:/bin", std::string("LD_PRELOAD=") + HORLOGE,
                                                     "ESSAI_HORLOGE=1766375528", "ASAN_OPTIONS=verify_asan_link_order=0"},
                                             .built = false});
        // The shell's next prompt comes after an output that ends without a newline.
        std::string out = r.out;
        if (!out.empty() && !out.ends_with('\n')) out += '\n';
        if (elided) out = out.substr(0, shown_out.size());
        EXPECT_EQ(r.fault, "");
        EXPECT_EQ(essai::shown(out), essai::shown(shown_out));
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
      }
    }
  }
#ifndef INSTALLES
  fs::remove_all(scores);
#endif
}

// Every page: the programs', the checker's, and the suite's own last.
std::vector<fs::path> every_page() {
  auto pages = programs::pages;
  pages.push_back(programs::checker_page);
  pages.push_back(programs::suite_page);
  return pages;
}

// The fields of a page's .TH line, without their quotes.
std::vector<std::string> title_fields(const fs::path& page) {
  std::istringstream lines(essai::read_file(page));
  std::string line;
  while (std::getline(lines, line) && !line.starts_with(".TH ")) {
  }
  std::vector<std::string> fields;
  std::istringstream words(line.substr(4));
  for (std::string field; words >> std::ws && !words.eof();) {
    if (words.peek() == '"') {
      words.get();
      std::getline(words, field, '"');
    } else {
      words >> field;
    }
    fields.push_back(field);
  }
  return fields;
}

// Every page is set as the others: the same lines between its title and its first section (French
// hyphenation, one space after a full stop, ragged right), and the same name for the exit status.
TEST(ManualPages, SetAlike) {
  const auto preamble = [](const fs::path& page) {
    std::istringstream lines(essai::read_file(page));
    std::string text;
    bool inside = false;
    for (std::string line; std::getline(lines, line) && line != ".SH NOM";) {
      if (inside) text += line + "\n";
      inside = inside || line.starts_with(".TH ");
    }
    return text;
  };
  const std::string first = preamble(programs::pages.front());
  EXPECT_NE(first.find(".ad l"), std::string::npos) << first;
  for (const auto& page : every_page()) {
    EXPECT_EQ(preamble(page), first) << page;
    const std::string source = essai::read_file(page);
    EXPECT_NE(source.find(".SH \"CODE DE RETOUR\""), std::string::npos) << page;
    for (const char* other : {"statut de sortie", "STATUT DE SORTIE", "code de sortie", "état de sortie"})
      EXPECT_EQ(source.find(other), std::string::npos) << page << " says " << other;
  }
}

// A page as man shows it at `width` columns, with groff's warnings.
essai::Result shown_at(const fs::path& page, int width) {
  return essai::run("/usr/bin/man", {.args = {"--warnings", "-l", page.string()},
                                     .env = {"LC_ALL=C.UTF-8", "MANWIDTH=" + std::to_string(width),
                                             "MANPAGER=cat", "PAGER=cat"},
                                     .built = false});
}

// The text of a page's source as a reader sees it, its escapes undone (fonts and the marks that
// only steer breaking leave nothing).
std::string typed(std::string_view source) {
  std::string text;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] != '\\' || i + 1 == source.size()) {
      text += source[i];
      continue;
    }
    const char next = source[++i];
    if (next == ' ' || next == '~') text += ' ';
    else if (next == '-') text += '-';
    else if (next == 'e') text += '\\';
    else if (next == 'f') i += i + 1 < source.size() && source[i + 1] == '(' ? 3 : 1;
    else if (next == '(') {
      const std::string_view glyph = source.substr(i + 1, 2);
      text += glyph == "Fo" ? "«" : glyph == "Fc" ? "»" : glyph == "mu" ? "×" : "";
      i += 2;
    }
  }
  return text;
}

// `text` with each run of white space made one space, and no space at its ends.
std::string one_spaced(std::string_view text) {
  std::string spaced;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!spaced.empty() && spaced.back() != ' ') spaced += ' ';
    } else {
      spaced += c;
    }
  }
  if (!spaced.empty() && spaced.back() == ' ') spaced.pop_back();
  return spaced;
}

// What a page must never break with a hyphen: its literals (in the fixed font), the arguments of
// its font macros (command names, options, paths, references) and what it marks with \% as one
// word, each as the reader sees it.
std::set<std::string> unbreakable(const fs::path& page) {
  std::set<std::string> found;
  const auto keep = [&](std::string_view source) {
    std::string text = one_spaced(typed(source));
    while (!text.empty() && std::string_view(",.;:").find(text.back()) != std::string_view::npos) text.pop_back();
    if (text.size() > 1) found.insert(text);
  };
  std::istringstream lines(essai::read_file(page));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".\\\"") || line.starts_with(".TH") || line.starts_with(".if") || line.starts_with(".  ")) continue;
    for (const char* macro : {".B ", ".I ", ".BR ", ".IR ", ".RB "}) {
      if (!line.starts_with(macro)) continue;
      // The alternating macros set their arguments side by side.
      std::string arguments;
      const bool alternating = std::strlen(macro) == 4;
      for (const char c : line.substr(std::strlen(macro)))
        if (c != '"' && !(alternating && c == ' ' && !arguments.ends_with('\\'))) arguments += c;
      keep(arguments);
    }
    for (std::size_t at = line.find("\\f(CR"); at != std::string::npos; at = line.find("\\f(CR", at + 1))
      keep(line.substr(at, line.find("\\fR", at) - at));
    for (std::size_t at = line.find("\\%"); at != std::string::npos; at = line.find("\\%", at + 1)) {
      std::size_t end = at + 2;
      while (end < line.size() && !(line[end] == ' ' && line[end - 1] != '\\')) ++end;
      keep(line.substr(at, end - at));
    }
  }
  return found;
}

// Whether `c` is a byte of a word: a letter, a digit, or a byte of a character beyond ASCII.
bool word_byte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80; }

// The words a page also uses in its prose, unmarked (a word after an apostrophe counted alone):
// there, a word that is also a name (fichier, envers) is French and may be broken.
std::set<std::string> prose_words(const fs::path& page) {
  std::set<std::string> found;
  std::istringstream lines(essai::read_file(page));
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(".") || line.starts_with("'")) continue;
    std::istringstream tokens(line);
    for (std::string token; tokens >> token;) {
      if (token.starts_with("\\%") || token.find("\\f(CR") != std::string::npos) continue;
      std::string word;
      for (const char c : typed(token)) {
        if (word_byte(c)) {
          word += c;
        } else {
          if (!word.empty()) found.insert(word);
          word.clear();
        }
      }
      if (!word.empty()) found.insert(word);
    }
  }
  return found;
}

class PageAtEveryWidth : public testing::TestWithParam<fs::path> {};

// The name of a page's instance, in the letters gtest allows.
std::string page_name(const testing::TestParamInfo<fs::path>& info) {
  std::string name;
  for (const unsigned char c : info.param.stem().string()) name += c < 128 && std::isalnum(c) ? static_cast<char>(c) : '_';
  return name;
}

// Typeset as a French page, at every width from 60 to 200 columns: groff, as man runs it, has
// nothing to warn about; no line begins with the ";", ":", "?" or "!" that French sets after a
// space, nor with a closing guillemet; and no hyphen, whether groff adds one to break a word or
// breaks after one of the text's own, falls inside a literal, a command name, an option, a path
// or a reference, which a reader copies or types as they are.
TEST_P(PageAtEveryWidth, TypesetAsAFrenchPage) {
  if (!fs::exists("/usr/bin/man")) GTEST_SKIP() << "man is not installed (Debian: man-db)";
  const fs::path& page = GetParam();
  std::set<std::string> words = unbreakable(page);
  for (const std::string& word : prose_words(page)) words.erase(word);
  for (int width = 60; width <= 200; ++width) {
    SCOPED_TRACE(page.filename().string() + " at " + std::to_string(width) + " columns");
    const auto r = shown_at(page, width);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // From the default width up, the header's three titles are whole, none overwriting another.
    if (width >= 80) {
      const auto fields = title_fields(page);
      ASSERT_GE(fields.size(), 5u);
      const std::string title = fields[0] + "(" + fields[1] + ")";
      const std::string header = r.out.substr(0, r.out.find('\n'));
      EXPECT_TRUE(header.starts_with(title) && header.ends_with(title) &&
                  header.find(" " + fields[4] + " ") != std::string::npos)
          << header;
    }
    // The page's text as one line, and where it was broken after a hyphen.
    std::string flow;
    std::vector<std::size_t> breaks;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      const auto first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      const std::string_view rest = std::string_view(line).substr(first);
      EXPECT_FALSE(rest.starts_with(";") || rest.starts_with(":") || rest.starts_with("?") ||
                   rest.starts_with("!") || rest.starts_with("»"))
          << line;
      // A line that ends at a hyphen is joined to the next without a space, so that the word
      // it breaks is found whole.
      flow += one_spaced(rest);
      if (flow.ends_with("‐")) {
        flow.resize(flow.size() - std::strlen("‐"));
        breaks.push_back(flow.size());
      } else if (flow.ends_with("-")) {
        breaks.push_back(flow.size());
      } else {
        flow += ' ';
      }
    }
    for (const std::string& word : words)
      for (std::size_t at = flow.find(word); at != std::string::npos; at = flow.find(word, at + 1)) {
        // Only the word itself, not a longer word that holds its letters.
        const std::size_t end = at + word.size();
        if ((at > 0 && word_byte(word.front()) && word_byte(flow[at - 1])) ||
            (end < flow.size() && word_byte(word.back()) && word_byte(flow[end])))
          continue;
        for (const std::size_t hyphen : breaks)
          EXPECT_FALSE(hyphen > at && hyphen < end)
              << "«" << word << "» broken at a hyphen: " << flow.substr(at, word.size() + 1);
      }
  }
}

INSTANTIATE_TEST_SUITE_P(ManualPages, PageAtEveryWidth, testing::ValuesIn(every_page()), page_name);

// The compile example of a page, as a reader copies it from the page shown at `width` columns:
// the lines from the one that sets `src` (after `skipped` others) to the first that begins with
// `last` and ends the command, each without the shell's prompt.
std::string compile_example(const fs::path& page, int width, const std::string& last, int skipped = 0) {
  const auto r = shown_at(page, width);
  std::istringstream lines(r.out);
  std::string example;
  bool inside = false;
  for (std::string line; std::getline(lines, line);) {
    std::string_view text(line);
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    if (text.starts_with("$ src=") && skipped-- == 0) inside = true;
    if (!inside) continue;
    if (text.starts_with("$ ")) text.remove_prefix(2);
    example += std::string(text) + "\n";
    if (!text.ends_with("\\") && text.starts_with(last)) break;
  }
  return example;
}

// The folder of the sources that an example names, when it holds them all; else a copy of the
// checkout's, in `scratch`. The example then names it.
std::string sources_for(std::string example, const fs::path& scratch) {
  const std::size_t start = std::strlen("src="), end = example.find('\n');
  const fs::path named = example.substr(start, end - start);
  std::size_t found = 0;
  if (fs::is_directory(named))
    for (const auto& entry : fs::directory_iterator(named)) found += entry.path().extension() == ".cpp";
  if (found == programs::pages.size()) return example;
  fs::create_directories(scratch);
  for (const char* folder : {"tables", "figures", "calculators", "files", "demos"})
    for (const auto& entry : fs::directory_iterator(fs::path(SOURCES) / folder))
      fs::copy_file(entry.path(), scratch / entry.path().filename());
  return "src=" + scratch.string() + example.substr(end);
}

class CompileExample : public testing::TestWithParam<fs::path> {};

// The compile example of each program's page, copied from the page shown at any width, builds
// the program under its name in the working folder, without a warning: it is the same at every
// width, since no line of a displayed example is broken.
TEST_P(CompileExample, BuildsTheProgramAsCopied) {
  if (!fs::exists("/usr/bin/man")) GTEST_SKIP() << "man is not installed (Debian: man-db)";
  if (!fs::exists("/usr/bin/g++")) GTEST_SKIP() << "g++ is not installed";
  const fs::path& page = GetParam();
  const std::string example = compile_example(page, 60, "-o ");
  ASSERT_NE(example, "") << page << " has no compile example";
  for (const int width : {72, 80, 100, 120, 200})
    EXPECT_EQ(compile_example(page, width, "-o "), example) << page << " at " << width << " columns";
  essai::Scratch dir;
  const std::string command = sources_for(example, dir.path() / "sources");
  const auto r = essai::run("/bin/sh", {.args = {"-c", command}, .dir = dir.path(),
                                        .env = {"PATH=/usr/bin:/bin"}, .built = false});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "") << command;
  EXPECT_EQ(r.status, 0) << command;
  const std::size_t named = example.find("-o ") + 3;
  const fs::path program = dir.path() / example.substr(named, example.find(' ', named) - named);
  EXPECT_TRUE(fs::exists(program) && (fs::status(program).permissions() & fs::perms::owner_exec) != fs::perms::none)
      << program << " was not built";
}

INSTANTIATE_TEST_SUITE_P(ManualPages, CompileExample, testing::ValuesIn(programs::pages), page_name);

// The guide of the suite's page: its loop, copied from the page shown at any width, builds the
// eighteen programs under their names in the working folder, without a warning.
TEST(ManualPages, GuideCompilesEveryProgram) {
  if (!fs::exists("/usr/bin/man")) GTEST_SKIP() << "man is not installed (Debian: man-db)";
  if (!fs::exists("/usr/bin/g++")) GTEST_SKIP() << "g++ is not installed";
  const std::string example = compile_example(programs::suite_page, 60, "done", 1);
  ASSERT_TRUE(example.ends_with("done\n")) << example;
  for (const int width : {80, 120, 200})
    EXPECT_EQ(compile_example(programs::suite_page, width, "done", 1), example) << width << " columns";
  essai::Scratch dir;
  const std::string command = sources_for(example, dir.path() / "sources");
  const auto r = essai::run("/bin/sh", {.args = {"-c", command}, .dir = dir.path(),
                                        .env = {"PATH=/usr/bin:/bin"}, .built = false});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "") << command;
  EXPECT_EQ(r.status, 0) << command;
  for (const auto& [program, name] : programs::names) {
    if (program.parent_path() != programs::singletons.parent_path()) continue;
    EXPECT_TRUE(fs::exists(dir.path() / name)) << name << " was not built";
  }
}

// The checker's examples, typed in order into one shell in an empty folder as a learner follows
// them: each command succeeds and writes what the page shows ("..." standing for the rest), but
// the check of an exercise on the copy not yet changed, which fails after its statement. The
// record of the exercises passed is the test's own, empty.
TEST(PageExamples, CheckerRunsAsTyped) {
  if (!programs::emulator.empty()) GTEST_SKIP() << "the shell cannot start programs built for another machine";
  if (!fs::exists("/usr/bin/g++")) GTEST_SKIP() << "g++ is not installed";
  essai::Scratch dir;
  const fs::path work = dir.path() / "dossier", kept = dir.path() / "sorties";
  fs::create_directories(work);
  fs::create_directories(kept);
  struct Command {
    std::string text, shown;
    bool elided = false;
  };
  std::vector<Command> commands;
  for (const auto& example : examples(programs::checker_page))
    for (const std::string& line : example) {
      if (line.starts_with("$ ")) {
        commands.push_back({line.substr(2), ""});
      } else if (!commands.empty() && commands.back().text.ends_with("\\")) {
        commands.back().text += "\n" + line;
      } else if (line == "...") {
        commands.back().elided = true;
      } else if (!commands.empty() && !commands.back().elided) {
        commands.back().shown += line + "\n";
      }
    }
  ASSERT_FALSE(commands.empty());
  // Each command's output, error and status kept in files of their own.
  std::string script;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    std::string text = commands[i].text;
    if (text.starts_with("src=")) {
      text = sources_for(text + "\n", dir.path() / "sources");
      text.pop_back();
    }
    const std::string to = (kept / std::to_string(i)).string();
    // In braces, so that a command's own redirection (a file it writes) goes first.
    script += "{ " + text + "\n} >'" + to + ".out' 2>'" + to + ".err'; echo $? >'" + to + ".status'\n";
  }
  const auto r = essai::run("/bin/sh", {.args = {"-c", script}, .dir = work,
                                       .env = {"PATH=" + programs::checker.parent_path().string() + ":/usr/bin:/bin",
                                               "XDG_STATE_HOME=" + (dir.path() / "etat").string()},
                                       .built = false});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, 0);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(commands[i].text);
    const std::string to = (kept / std::to_string(i)).string();
    std::string out = essai::read_file(to + ".out");
    if (commands[i].elided) out = out.substr(0, std::min(out.size(), commands[i].shown.size()));
    EXPECT_EQ(essai::shown(out), essai::shown(commands[i].shown));
    EXPECT_EQ(essai::read_file(to + ".err"), "");
    // An exercise checked on an executable; its statement or hint alone succeeds.
    const bool exercise = commands[i].text.find("--exercice") != std::string::npos &&
                          commands[i].text.find(" ./") != std::string::npos;
    EXPECT_EQ(essai::read_file(to + ".status"), exercise ? "1\n" : "0\n");
  }
}

// The name lines, as man-db indexes them for whatis and apropos: each of a page's names with its
// whole description, none of which is split at a comma.
TEST(ManualPages, IndexedAsTheirNameLinesSay) {
  if (!fs::exists("/usr/bin/lexgrog")) GTEST_SKIP() << "lexgrog is not installed (Debian: man-db)";
  for (const auto& page : every_page()) {
    std::istringstream lines(essai::read_file(page));
    std::string line;
    while (std::getline(lines, line) && line != ".SH NOM") {
    }
    std::getline(lines, line);
    const auto r = essai::run("/usr/bin/lexgrog", {.args = {page.string()}, .env = {"LC_ALL=C.UTF-8"}, .built = false});
    EXPECT_EQ(r.status, 0) << page;
    // One entry a name, each with the whole description.
    const std::string name_line = typed(line);
    const std::size_t dash = name_line.find(" - ");
    ASSERT_NE(dash, std::string::npos) << page;
    std::string expected;
    std::istringstream names(name_line.substr(0, dash));
    for (std::string name; std::getline(names >> std::ws, name, ',');)
      expected += page.string() + ": \"" + name + name_line.substr(dash) + "\"\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "") << page;
  }
}

TEST(ManualPages, LintClean) {
  for (const auto& page : every_page()) {
    const auto r = essai::run("/usr/bin/mandoc", {.args = {"-Tlint", "-W", "warning", page.string()}, .built = false});
    EXPECT_EQ(r.status, 0) << page;
    EXPECT_EQ(r.out + r.err, "") << page;
  }
}

}  // namespace
