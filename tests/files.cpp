// The file and argument programs, run as a user runs them, with the files they work on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/utsname.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "programs.hpp"
#include "table.hpp"

namespace {

namespace fs = std::filesystem;
using essai::Case;
using essai::read_file;
using essai::shown;
using essai::write_file;
using namespace std::string_literals;

std::string all_bytes(int times) {
  std::string s;
  for (int t = 0; t < times; ++t)
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

// ---- quillard

const std::string numb = "Numb --> ";

unsigned mode_of(const fs::path& file) {
  struct stat st{};
  EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 07777;
}

struct Copy {
  std::string name;
  std::string input;
  int prompts;  // how many times the prompt is written
};

void PrintTo(const Copy& c, std::ostream* os) { *os << c.name; }

class QuillardCopies : public testing::TestWithParam<Copy> {};

TEST_P(QuillardCopies, TheFileHoldsExactlyTheInput) {
  essai::Scratch dir;
  const auto r = essai::run(programs::quillard, {.args = {"copie"}, .input = GetParam().input, .dir = dir.path()});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, essai::repeat(numb, static_cast<std::size_t>(GetParam().prompts)));
  EXPECT_TRUE(read_file(dir.path() / "copie") == GetParam().input);
}

// One pipe write reaches the program whole: a read takes at most 256 bytes of it.
INSTANTIATE_TEST_SUITE_P(Chunks, QuillardCopies, testing::Values(
  Copy{"empty_input", "", 1},
  Copy{"one_line", "un\ndeux\n", 2},
  Copy{"line_of_300_bytes_in_two_chunks", std::string(299, 'x') + "\n", 3},
  Copy{"exactly_one_chunk", std::string(256, 'y'), 2},
  Copy{"nul_and_high_bytes_without_final_newline", all_bytes(3) + "fin", 5}),
  [](const auto& row) { return row.param.name; });

// Lines typed one at a time, each once the prompt is on the screen: the prompt comes once more
// than the chunks, the last time before the end of the input.
TEST(Quillard, TypedLinesArriveChunkByChunk) {
  for (const auto screen : essai::screens) {
    SCOPED_TRACE(essai::name(screen));
    if (screen == essai::Screen::terminal) ESSAI_TERMINAL_NEEDED();
    essai::Scratch dir;
    const auto r = essai::converse(programs::quillard, {{numb, "un\n"}, {numb, "deux\n"}, {numb, ""}},
                                   {"f"}, dir.path(), screen);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.out, numb + numb + numb);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(dir.path() / "f"), "un\ndeux\n");
  }
}

TEST(Quillard, LargeInputThroughAPipe) {
  essai::Scratch dir;
  const std::string input = all_bytes(4096);  // 1 MiB
  const auto r = essai::run(programs::quillard, {.args = {"grand"}, .input = input, .dir = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(read_file(dir.path() / "grand") == input);
  EXPECT_GE(r.out.size(), numb.size() * (input.size() / 256 + 1));
}

TEST(Quillard, WithoutAFileNameSaysHowToRunIt) {
  essai::Scratch dir;
  const auto r = essai::run(programs::quillard, {.input = "abc", .dir = dir.path(), .argv0 = "./quillard"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Usage: ./quillard <file>\n");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Quillard, OnlyTheFirstArgumentIsTheFile) {
  essai::Scratch dir;
  const auto r = essai::run(programs::quillard, {.args = {"un", "deux"}, .input = "x", .dir = dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(dir.path() / "un"), "x");
  EXPECT_FALSE(fs::exists(dir.path() / "deux"));
}

TEST(Quillard, AnOldFileIsEmptiedAndKeepsItsMode) {
  essai::Scratch dir;
  const auto file = dir.path() / "vieux";
  write_file(file, "ancien contenu bien plus long");
  fs::permissions(file, static_cast<fs::perms>(0640));
  const auto emptied = essai::run(programs::quillard, {.args = {"vieux"}, .dir = dir.path()});
  EXPECT_EQ(emptied.status, 0);
  EXPECT_EQ(read_file(file), "");
  const auto filled = essai::run(programs::quillard, {.args = {"vieux"}, .input = "neuf", .dir = dir.path()});
  EXPECT_EQ(filled.status, 0);
  EXPECT_EQ(read_file(file), "neuf");
  EXPECT_EQ(mode_of(file), 0640u);
}

TEST(Quillard, ANewFileIsReadableByItsOwnerOnly) {
  for (const auto& [mask, mode] : {std::pair{0, 0600u}, {022, 0600u}, {0277, 0400u}}) {
    essai::Scratch dir;
    const auto r = essai::run(programs::quillard, {.args = {"neuf"}, .input = "a", .dir = dir.path(), .umask = mask});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(mode_of(dir.path() / "neuf"), mode) << "umask " << mask;
  }
}

TEST(Quillard, AFileThatCannotBeOpened) {
  essai::Scratch dir;
  fs::create_directory(dir.path() / "dossier");
  for (const auto& [target, reason] : {std::pair{"absent/f", "No such file or directory"},
                                       {"dossier", "Is a directory"}}) {
    const auto r = essai::run(programs::quillard, {.args = {target}, .input = "abc", .dir = dir.path()});
    EXPECT_EQ(r.status, 2) << target;
    EXPECT_EQ(r.err, std::string("Opening file failed !: ") + reason + "\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST(Quillard, AFileThatCannotBeWritten) {
  const auto r = essai::run(programs::quillard, {.args = {"/dev/full"}, .input = "abc"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "writing failed: No space left on device\n");
  EXPECT_EQ(r.out, numb);
}

TEST(Quillard, AnInputThatCannotBeRead) {
  essai::Scratch dir;
  const auto r = essai::run(programs::quillard, {.args = {"f"}, .dir = dir.path(), .in = essai::Stream::directory});
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.err, "reading failed: Is a directory\n");
  EXPECT_EQ(r.out, numb);
  EXPECT_EQ(read_file(dir.path() / "f"), "");
}

// Its error paths, the system made to fail through a preloaded library: what a user meets when
// a signal interrupts a call, a disk fills up or fails.
struct Injected {
  std::string name;
  std::string panne;   // ESSAI_PANNE: the call, the fault, how many calls in a row
  std::string input;
  std::string err;
  int status;
  std::string file;    // what the file must hold afterwards
};

void PrintTo(const Injected& i, std::ostream* os) { *os << i.name; }

class QuillardInjected : public testing::TestWithParam<Injected> {};

TEST_P(QuillardInjected, EndsAsItShould) {
  const Injected& c = GetParam();
  essai::Scratch dir;
  const auto r = essai::run(programs::quillard,
                            {.args = {"copie"}, .input = c.input, .dir = dir.path(),
                             .env = {std::string("LD_PRELOAD=") + PANNES, "ESSAI_PANNE=" + c.panne,
                                     "ASAN_OPTIONS=verify_asan_link_order=0"}});
  EXPECT_EQ(r.fault, "") << "a retry on every error would loop for ever";
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
  EXPECT_TRUE(read_file(dir.path() / "copie") == c.file) << shown(read_file(dir.path() / "copie"));
}

const std::string texte = all_bytes(2) + "fin\n";

INSTANTIATE_TEST_SUITE_P(Faults, QuillardInjected, testing::Values(
  Injected{"read_interrupted_once", "read EINTR 1", texte, "", 0, texte},
  Injected{"read_interrupted_three_times", "read EINTR 3", texte, "", 0, texte},
  // Another error is final: no retry, nothing reaches the file.
  Injected{"read_fails", "read EIO 0", texte, "reading failed: Input/output error\n", 4, ""},
  Injected{"write_interrupted_once", "write EINTR 1", texte, "", 0, texte},
  // Each write stores half of what it is given: the rest must follow, in order.
  Injected{"writes_cut_short", "write court 0", texte, "", 0, texte},
  Injected{"write_fails", "write EIO 0", texte, "writing failed: Input/output error\n", 3, ""},
  Injected{"file_too_large", "write EFBIG 0", texte, "writing failed: File too large\n", 3, ""},
  // The first chunk is stored, the second fails: it is not in the file.
  Injected{"second_write_fails", "write EIO 0 1", texte, "writing failed: Input/output error\n", 3, texte.substr(0, 256)},
  Injected{"close_fails", "close EIO 1", texte, "writing failed: Input/output error\n", 3, texte},
  // Only EINTR is retried: any other error, below its number too, is final at once, even one
  // that a second try would not meet.
  Injected{"read_not_permitted_once", "read EPERM 1", texte, "reading failed: Operation not permitted\n", 4, ""},
  Injected{"read_no_such_process_once", "read ESRCH 1", texte, "reading failed: No such process\n", 4, ""},
  Injected{"write_not_permitted_once", "write EPERM 1", texte, "writing failed: Operation not permitted\n", 3, ""},
  Injected{"write_no_such_process_once", "write ESRCH 1", texte, "writing failed: No such process\n", 3, ""}),
  [](const auto& row) { return row.param.name; });

// An old file that cannot be emptied is not touched: no prompt, nothing copied, its bytes kept.
TEST(Quillard, AFileThatCannotBeEmptied) {
  for (const auto& [fault, reason] : {std::pair{"EPERM", "Operation not permitted"}, {"EFBIG", "File too large"}}) {
    SCOPED_TRACE(fault);
    essai::Scratch dir;
    write_file(dir.path() / "copie", "ancien contenu\n");
    const auto r = essai::run(programs::quillard,
                              {.args = {"copie"}, .input = "abc\n", .dir = dir.path(),
                               .env = {std::string("LD_PRELOAD=") + PANNES, "ESSAI_PANNE=ftruncate "s + fault + " 0",
                                       "ASAN_OPTIONS=verify_asan_link_order=0"}});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Opening file failed !: "s + reason + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(dir.path() / "copie"), "ancien contenu\n");
  }
}

// The file given a standard descriptor's number would catch the prompts or the messages.
TEST(Quillard, StandardDescriptorsClosed) {
  struct Closed {
    const char* name;
    essai::Run how;
    int status;
    std::string err;
    std::string file;
  };
  const std::vector<Closed> rows = {
    // Nothing to read: the read fails, and the file holds neither a prompt nor a message.
    {"stdin", {.in = essai::Stream::closed}, 4, "reading failed: Bad file descriptor\n", ""},
    {"stdout", {.out = essai::Stream::closed}, 0, "", "abc\n"},
    {"stderr", {.err = essai::Stream::closed}, 0, "", "abc\n"},
    // Two at once: the file, first given 0, must not move to the other closed one.
    {"stdin_and_stdout", {.in = essai::Stream::closed, .out = essai::Stream::closed}, 4,
     "reading failed: Bad file descriptor\n", ""},
    {"stdin_and_stderr", {.in = essai::Stream::closed, .err = essai::Stream::closed}, 4, "", ""},
    // The message of a failed read goes nowhere: on descriptor 2 the file would catch it.
    {"stderr_and_a_failing_read", {.in = essai::Stream::directory, .err = essai::Stream::closed}, 4, "", ""},
  };
  for (auto row : rows) {
    SCOPED_TRACE(row.name);
    essai::Scratch dir;
    row.how.args = {"copie"};
    row.how.input = "abc\n";
    row.how.dir = dir.path();
    const auto r = essai::run(programs::quillard, row.how);
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.status, row.status);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(read_file(dir.path() / "copie"), row.file);
  }
}

// Nobody reads the prompts any more, SIGPIPE at its default: the copy goes on, whole, and the
// status is the copy's. The reader leaves before the first prompt, or after it.
TEST(Quillard, PromptsNobodyReadsStopNothing) {
  const std::string input = all_bytes(400);
  for (const std::size_t after : {0, 9}) {
    SCOPED_TRACE(after);
    essai::Scratch dir;
    const auto r = essai::run(programs::quillard, {.args = {"copie"}, .input = input, .dir = dir.path(),
                                                   .reader_leaves_after = after});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(read_file(dir.path() / "copie") == input);
  }
}

// A file-size limit of 1024 bytes: the write past it fails, said as such, and the four chunks
// stored before it stay.
TEST(Quillard, AFileSizeLimit) {
  const std::string input = all_bytes(40);
  essai::Scratch dir;
  const auto r = essai::run(programs::quillard, {.args = {"copie"}, .input = input, .dir = dir.path(),
                                                 .file_size = 1024});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "writing failed: File too large\n");
  EXPECT_TRUE(read_file(dir.path() / "copie") == input.substr(0, 1024));
}

// A standard descriptor closed, and few descriptors to be had: with none above 2 the file cannot
// be moved off the closed one, which is said as descriptors run out, and an old file keeps its
// bytes, since nothing was copied into it (nor the message, when the file had descriptor 2);
// with room for one it moves to 3, the lowest it can have.
TEST(Quillard, FewDescriptorsAboveTheStandardOnes) {
#ifdef SANITIZED
  GTEST_SKIP() << "the sanitizers' run-time needs descriptors of its own";
#endif
  struct Limit {
    const char* name;
    long open_files;
    essai::Stream out;
    essai::Stream err;
    int status;
    std::string message;
    std::string file;
  };
  const auto closed = essai::Stream::closed;
  const auto pipe = essai::Stream::pipe;
  const std::vector<Limit> rows = {
    {"stdout_closed_none_above_2", 3, closed, pipe, 2, "Opening file failed !: Too many open files\n", "ancien\n"},
    {"stderr_closed_none_above_2", 3, pipe, closed, 2, "", "ancien\n"},
    {"stdout_closed_one_above_2", 4, closed, pipe, 0, "", "abc\n"},
  };
  for (const auto& limit : rows) {
    SCOPED_TRACE(limit.name);
    essai::Scratch dir;
    write_file(dir.path() / "copie", "ancien\n");
    const auto r = essai::run(programs::quillard, {.args = {"copie"}, .input = "abc\n", .dir = dir.path(),
                                                   .out = limit.out, .err = limit.err,
                                                   .open_files = limit.open_files});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.status, limit.status);
    EXPECT_EQ(r.err, limit.message);
    EXPECT_EQ(read_file(dir.path() / "copie"), limit.file);
  }
}

// ---- numérotation

struct Listing {
  std::string name;
  std::string tkt;
  std::string out;
};

void PrintTo(const Listing& l, std::ostream* os) { *os << l.name; }

class Numerotation : public testing::TestWithParam<Listing> {};

TEST_P(Numerotation, ListsTkt) {
  essai::Scratch dir;
  write_file(dir.path() / "tkt", GetParam().tkt);
  const auto r = essai::run(programs::numerotation, {.args = {"ignoré"}, .dir = dir.path()});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(shown(r.out), shown(GetParam().out));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

const std::string a78(78, 'a'), a79(79, 'a'), a80(80, 'a'), a158(158, 'a'), a159(159, 'a');

INSTANTIATE_TEST_SUITE_P(Pieces, Numerotation, testing::Values(
  Listing{"empty_file", "", ""},
  Listing{"two_lines", "premier\nsecond\n", "1-premier\n2-second\n"},
  Listing{"empty_lines", "\n\nx\n", "1-\n2-\n3-x\n"},
  Listing{"line_of_78", a78 + "\n", "1-" + a78 + "\n"},
  // 79 bytes fill a piece; the newline is a piece of its own.
  Listing{"line_of_79", a79 + "\n", "1-" + a79 + "2-\n"},
  Listing{"line_of_80", a80 + "\nb\n", "1-" + a79 + "2-a\n3-b\n"},
  Listing{"line_of_158", a158 + "\n", "1-" + a79 + "2-" + a79 + "3-\n"},
  Listing{"line_of_159", a159 + "\n", "1-" + a79 + "2-" + a79 + "3-a\n"},
  Listing{"last_line_without_newline", "un\ndeux", "1-un\n2-deux"},
  // A piece is written up to its first NUL; the next piece is not affected.
  Listing{"nul_byte", std::string("ab\0cd\nef\n", 9), "1-ab2-ef\n"},
  // é is C3 A9: cut after its first byte, the next number stands between its two bytes.
  Listing{"character_cut_at_byte_79", a78 + "é\n", "1-" + a78 + "\xC3" "2-\xA9\n"}),
  [](const auto& row) { return row.param.name; });

TEST(Numerotation, ATktThatCannotBeListed) {
  essai::Scratch missing, directory;
  fs::create_directory(directory.path() / "tkt");
  for (const auto& [dir, err] :
       {std::pair{missing.path(), "numérotation: tkt : No such file or directory\n"},
        {directory.path(), "numérotation: lecture de tkt impossible : Is a directory\n"}}) {
    const auto r = essai::run(programs::numerotation, {.dir = dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, err);
    EXPECT_EQ(r.out, "");
  }
}

// Once the output is lost the listing stops, and the rest of tkt is not even read: its reads fail
// past the first 8 KiB here, which only a listing that went on would meet.
TEST(Numerotation, StopsReadingOnceTheOutputIsLost) {
  essai::Scratch dir;
  write_file(dir.path() / "tkt", essai::repeat(a78 + "\n", 200));
  const auto r = essai::run(programs::numerotation, {.dir = dir.path(),
                                                     .env = {std::string("LD_PRELOAD=") + PANNES, "ESSAI_PANNE=fopen EIO 8192",
                                                             "ASAN_OPTIONS=verify_asan_link_order=0"},
                                                     .out = essai::Stream::dev_full});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(r.err, "numérotation: écriture impossible : No space left on device\n");
  EXPECT_EQ(r.status, 1);
  // And the same file listed to the end meets the failed read.
  const auto listed = essai::run(programs::numerotation, {.dir = dir.path(),
                                                          .env = {std::string("LD_PRELOAD=") + PANNES, "ESSAI_PANNE=fopen EIO 8192",
                                                                  "ASAN_OPTIONS=verify_asan_link_order=0"},
                                                          .out = essai::Stream::dev_null});
  EXPECT_EQ(listed.err, "numérotation: lecture de tkt impossible : Input/output error\n");
  EXPECT_EQ(listed.status, 1);
}

// ---- Challenger

const fs::path scores = fs::path(SCORES) / "Fichiers" / "top10";

std::string record(std::int32_t score, const std::string& name) {
  const auto u = static_cast<std::uint32_t>(score);
  std::string r;
  for (int shift = 0; shift < 32; shift += 8) r += static_cast<char>((u >> shift) & 0xFF);
  return r + name.substr(0, 3) + std::string(3 - std::min<std::size_t>(3, name.size()), '\0');
}

struct Scores {
  std::string name;
  std::string file;
  std::string out;
  std::string err = {};
  int status = 0;
};

void PrintTo(const Scores& s, std::ostream* os) { *os << s.name; }

std::string records(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += record(i * 1000 - 3000, std::string(3, static_cast<char>('A' + i)));
  return s;
}

std::string lines(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%09d %s\n", i * 1000 - 3000, std::string(3, static_cast<char>('A' + i)).c_str());
    s += line;
  }
  return s;
}

const std::string cut = "Challenger: le fichier " + scores.string() + " se termine au milieu d'un enregistrement\n";

class Challenger : public testing::TestWithParam<Scores> {};

TEST_P(Challenger, ListsTheScoreFileAndLeavesItAsItWas) {
  fs::create_directories(scores.parent_path());
  write_file(scores, GetParam().file);
  const auto r = essai::run(programs::challenger_essai, {});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(shown(r.out), shown(GetParam().out));
  EXPECT_EQ(r.err, GetParam().err);
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_TRUE(read_file(scores) == GetParam().file) << "the score file was changed";
  fs::remove(scores);
}

INSTANTIATE_TEST_SUITE_P(Records, Challenger, testing::Values(
  Scores{"score_4200", "\x68\x10\x00\x00\x41\x42\x43"s, "000004200 ABC\n"},
  // The minus sign counts in the width; a NUL ends the name early.
  Scores{"negative_score_short_name", "\xD6\xFF\xFF\xFF\x5A\x6F\x00"s, "-00000042 Zo\n"},
  Scores{"seven_zero_bytes", std::string(7, '\0'), "000000000 \n"},
  Scores{"ten_digits", record(1234567890, "MAX"), "1234567890 MAX\n"},
  Scores{"lowest_score", record(-2147483647 - 1, "MIN"), "-2147483648 MIN\n"},
  Scores{"three_records", records(3), lines(3)},
  Scores{"eleven_records", records(11), lines(11)},
  // Only the first eleven are listed; the rest is never read.
  Scores{"twelve_records", records(12), lines(11)},
  Scores{"twelfth_record_cut", records(11) + "\x01\x02", lines(11)},
  Scores{"empty_file", "", ""},
  Scores{"last_record_cut_in_its_score", records(3) + "\x01\x02", lines(3), cut, 2},
  Scores{"last_record_cut_in_its_name", records(2) + record(5, "XYZ").substr(0, 5), lines(2), cut, 2},
  Scores{"one_byte", "\x01", "", cut, 2}),
  [](const auto& row) { return row.param.name; });

TEST(ChallengerFile, MissingOrUnreadable) {
  fs::remove_all(scores);
  const auto missing = essai::run(programs::challenger_essai, {});
  EXPECT_EQ(missing.out, "accès au fichier impossible !");
  EXPECT_EQ(missing.err, "Challenger: " + scores.string() + " : No such file or directory\n");
  EXPECT_EQ(missing.status, 1);

  fs::create_directories(scores);
  const auto directory = essai::run(programs::challenger_essai, {});
  EXPECT_EQ(directory.out, "");
  EXPECT_EQ(directory.err, "Challenger: lecture de " + scores.string() + " impossible : Is a directory\n");
  EXPECT_EQ(directory.status, 2);
  fs::remove_all(scores);
}

// Standard output and standard error on one pipe, as in a log: the text comes first, then the
// reason, the bytes of each as they are. On a terminal the reason begins a line of its own.
TEST(ChallengerFile, MissingTextBeforeTheReason) {
  fs::remove_all(scores);
  const std::string reason = "Challenger: " + scores.string() + " : No such file or directory\n";
  const auto r = essai::run(programs::challenger_essai, {.err = essai::Stream::with_out});
  EXPECT_EQ(r.out, "accès au fichier impossible !" + reason);
  EXPECT_EQ(r.status, 1);
  for (const auto screen : essai::screens) {
    SCOPED_TRACE(essai::name(screen));
    if (screen == essai::Screen::terminal) ESSAI_TERMINAL_NEEDED();
    const auto seen = essai::converse(programs::challenger_essai, {}, {}, {}, screen);
    EXPECT_EQ(seen.fault, "");
    EXPECT_EQ(seen.out, std::string("accès au fichier impossible !") + (screen == essai::Screen::terminal ? "\n" : "") + reason);
    EXPECT_EQ(seen.status, 1);
  }
}

// Only a terminal that shows both gets the newline: with the text on a terminal and the reason
// elsewhere (a log, a pipe), or the other way round, each stream keeps its own bytes.
TEST(ChallengerFile, TheNewlineOnlyWhereBothShareATerminal) {
  ESSAI_TERMINAL_NEEDED();
  fs::remove_all(scores);
  const std::string reason = "Challenger: " + scores.string() + " : No such file or directory\n";
  for (const auto& [out, err] : {std::pair{essai::Stream::terminal, essai::Stream::pipe},
                                 {essai::Stream::pipe, essai::Stream::terminal}}) {
    SCOPED_TRACE(out == essai::Stream::terminal ? "standard output on a terminal" : "standard error on a terminal");
    const auto r = essai::run(programs::challenger_essai, {.out = out, .err = err});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(r.out, "accès au fichier impossible !");
    EXPECT_EQ(r.err, reason);
    EXPECT_EQ(r.status, 1);
  }
}

// The file fails to read after its first bytes: what was read whole is listed, no record is
// made up from what is left, and the run fails with the reason.
TEST(ChallengerFile, ReadFailsPartWay) {
  fs::create_directories(scores.parent_path());
  write_file(scores, records(5));
  // The failure lasts, or strikes one read only and the reads after it work: a record cut short
  // by it is never decoded from the bytes that come later.
  for (const auto& [after, once] : {std::pair{21, false}, {23, false}, {0, false}, {10, true}, {23, true}}) {
    SCOPED_TRACE(std::to_string(after) + (once ? " once" : ""));
    const auto r = essai::run(programs::challenger_essai,
                              {.env = {std::string("LD_PRELOAD=") + PANNES,
                                       "ESSAI_PANNE=fopen EIO " + std::to_string(after) + (once ? " 1" : ""),
                                       "ASAN_OPTIONS=verify_asan_link_order=0"}});
    EXPECT_EQ(r.fault, "");
    EXPECT_EQ(shown(r.out), shown(lines(after / 7)));
    EXPECT_EQ(r.err, "Challenger: lecture de " + scores.string() + " impossible : Input/output error\n");
    EXPECT_EQ(r.status, 2);
  }
  fs::remove(scores);
}

// The sample score files that are installed hold the bytes their descriptions beside them list,
// and they are the scores and names listed there; copied to Fichiers/top10, the larger one is
// listed as far as its eleventh record.
TEST(ChallengerSample, HoldsTheBytesItsDescriptionLists) {
  const fs::path share = fs::path(SOURCES) / "share";
  for (const auto& [sample, count] : {std::pair{"top10", 10u}, {"top15", 15u}}) {
    SCOPED_TRACE(sample);
    std::istringstream description(read_file(share / (std::string(sample) + ".txt")));
    std::string bytes;
    std::string expected;
    unsigned listed_records = 0;
    for (std::string line; std::getline(description, line);) {
      if (line.starts_with("#")) continue;
      std::istringstream words(line);
      std::int32_t score = 0;
      std::string name;
      words >> score >> name;
      std::string listed_bytes;
      for (unsigned byte = 0; words >> std::hex >> byte;) listed_bytes += static_cast<char>(byte);
      EXPECT_EQ(shown(listed_bytes), shown(record(score, name))) << line;
      bytes += listed_bytes;
      if (++listed_records > 11) continue;
      char listed[32];
      std::snprintf(listed, sizeof listed, "%09d %s\n", score, name.c_str());
      expected += listed;
    }
    EXPECT_EQ(bytes.size(), 7 * count);
    EXPECT_TRUE(read_file(share / sample) == bytes);
    essai::Scratch dir;
    fs::create_directories(dir.path() / "Fichiers");
    write_file(dir.path() / "Fichiers" / "top10", bytes);
    const auto r = essai::run(programs::challenger_seul, {.dir = dir.path()});
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.status, 0);
  }
}

// Compiled with no directory given, it lists the score file under the working directory.
TEST(ChallengerAlone, ListsTheScoreFileOfTheWorkingDirectory) {
  essai::Scratch dir;
  fs::create_directories(dir.path() / "Fichiers");
  write_file(dir.path() / "Fichiers" / "top10", records(2));
  const auto r = essai::run(programs::challenger_seul, {.dir = dir.path()});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(shown(r.out), shown(lines(2)));
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// ---- envers

const std::string usage = "usage : ./envers <texte>\n";

class Envers : public testing::TestWithParam<Case> {};

TEST_P(Envers, Runs) {
  const Case& c = GetParam();
  const auto r = essai::run(programs::envers, {.args = c.args, .input = c.input, .argv0 = "./envers"});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(shown(r.out), shown(c.out));
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Envers, testing::ValuesIn(std::vector<Case>{
  {.name = "abc", .out = "cba\n", .args = {"abc"}},
  {.name = "empty_argument", .out = "\n", .args = {""}},
  {.name = "one_byte", .out = "x\n", .args = {"x"}},
  {.name = "with_a_blank", .out = "b a\n", .args = {"a b"}},
  {.name = "second_argument_ignored", .out = "cba\n", .args = {"abc", "def"}},
  {.name = "palindrome", .out = "kayak\n", .args = {"kayak"}},
  // Bytes, not characters: été comes out as A9 C3 74 A9 C3.
  {.name = "utf8_bytes_reversed", .out = "\xA9\xC3\x74\xA9\xC3\n", .args = {"été"}},
  {.name = "no_argument", .input = "abc\n", .out = usage, .status = 1},
}), essai::case_name);

// Started with an empty argv (execve with no argument at all, not even a name), a program that
// names argv[0] in its usage still says how to run it. Linux since 5.18 hands such a program one
// empty argument, which the usage names as it is: ""; an older kernel hands it none (argc 0), and
// the usage names the program itself.
TEST(EmptyArgv, TheUsageNamesWhatTheKernelHands) {
  if (!programs::emulator.empty())
    GTEST_SKIP() << "the emulator (qemu-user, or the loader that starts i386's programs) always hands the program "
                    "a name";
  utsname system{};
  ASSERT_EQ(uname(&system), 0);
  int major = 0, minor = 0;
  ASSERT_EQ(std::sscanf(system.release, "%d.%d", &major, &minor), 2) << system.release;
  const bool filled = major > 5 || (major == 5 && minor >= 18);
  SCOPED_TRACE(std::string("Linux ") + system.release);

  essai::Scratch dir;
  const auto quillard = essai::run(programs::quillard, {.input = "abc", .dir = dir.path(), .no_argv = true});
  EXPECT_EQ(quillard.fault, "");
  EXPECT_EQ(quillard.err, std::string("Usage: ") + (filled ? "" : "quillard") + " <file>\n");
  EXPECT_EQ(quillard.out, "");
  EXPECT_EQ(quillard.status, 1);
  EXPECT_TRUE(fs::is_empty(dir.path()));

  const auto envers = essai::run(programs::envers, {.no_argv = true});
  EXPECT_EQ(envers.fault, "");
  EXPECT_EQ(envers.out, std::string("usage : ") + (filled ? "" : "envers") + " <texte>\n");
  EXPECT_EQ(envers.err, "");
  EXPECT_EQ(envers.status, 1);
}

}  // namespace
