// Runs a built program as its users do and reports what came out.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace essai {

// What one run of a program showed.
struct Result {
  std::string out{};  // standard output, bytes as written
  std::string err{};  // standard error
  int status = -1;   // exit status, or -1 when the program did not exit by itself
  std::string fault{};  // empty, or why the run is not a normal exit (signal, timeout)
};

enum class Stream {
  pipe,
  closed,
  dev_full,
  dev_null,
  directory,
  hung_up_terminal,  // a pseudo-terminal whose other end is closed: writes fail with EIO
  terminal,          // standard output or standard error: a pseudo-terminal that the test reads
  with_out,          // standard error only: the very pipe of standard output
};

constexpr std::size_t reader_stays = static_cast<std::size_t>(-1);

// How long a run may take before it is killed. An idle machine runs any of them in a few seconds
// at the most (valgrind, an emulator); this leaves room for one many times slower, so that only
// a hang reaches it.
inline constexpr std::chrono::milliseconds patience{180000};
// The fault of a run that reached its time limit.
inline const std::string timed_out =
    "timed out after 180 s: the program hangs, or the machine is too loaded to run it in time";

struct Run {
  std::vector<std::string> args{};  // argv[1], argv[2], ...
  std::string input{};              // bytes written to standard input, then end of file
  std::filesystem::path dir{};      // working directory; empty: a fresh temporary one
  std::vector<std::string> env{};   // NAME=value added to the test's environment
  Stream in = Stream::pipe;         // what standard input is
  Stream out = Stream::pipe;        // what standard output is
  Stream err = Stream::pipe;        // what standard error is
  // Once this many bytes of standard output have come, the test closes its end of the pipe, as
  // a reader that goes away does (0: before the program writes anything).
  std::size_t reader_leaves_after = reader_stays;
  bool sigpipe_ignored = false;     // the program starts with SIGPIPE ignored, as some shells leave it
  long open_files = -1;             // RLIMIT_NOFILE; -1: the test's own
  long long address_space = -1;     // RLIMIT_AS in bytes; -1: the test's own
  long long file_size = -1;         // RLIMIT_FSIZE in bytes; -1: the test's own
  // Standard input sent this many bytes at a time, a millisecond apart, as a slow pipe or a
  // person typing delivers it (0: as fast as the program takes it).
  std::size_t input_piece = 0;
  std::string argv0{};              // argv[0]; empty: the program's path
  // Started with an empty argv, not even argv[0] (argc 0, unless the kernel fills it in: Linux
  // hands such a program one empty argument since 5.18). Only for a program that runs here as
  // it is: an emulator always passes on a name.
  bool no_argv = false;
  int umask = -1;                   // the file-creation mask; -1: the test's own
  std::chrono::milliseconds timeout = patience;
  // A program of this build, started through the emulator when it was built for another
  // machine; false: one of this machine's own (mandoc).
  bool built = true;
};

// Runs `program` as `run` says and waits for it, killing it when the timeout is over.
Result run(const std::filesystem::path& program, const Run& run);

// Runs `program` with standard input on a pipe and standard output and standard error on one
// screen: a pseudo-terminal, or a pipe as a program that drives another reads it. Either way
// only a flush can put a prompt there before the read (glibc flushes a terminal's output by
// itself only when standard input is a terminal too). Each answer is sent only once the screen
// ends with the prompt before it; the result's `out` holds the whole screen, and `fault` says
// which prompt never came.
struct Exchange {
  std::string prompt{};  // what the screen must end with before `answer` is sent
  std::string answer{};
};
enum class Screen { terminal, pipe };
inline constexpr Screen screens[] = {Screen::pipe, Screen::terminal};
inline const char* name(Screen screen) { return screen == Screen::terminal ? "terminal" : "pipe"; }
Result converse(const std::filesystem::path& program, const std::vector<Exchange>& exchanges,
                const std::vector<std::string>& args = {}, const std::filesystem::path& dir = {},
                Screen screen = Screen::terminal);

// Runs `program` with standard input and output on one pseudo-terminal in raw mode (each byte
// typed reaches the program at once) and standard error on a pipe. Each answer is typed once the
// screen ends with the prompt before it; after the last one the terminal is hung up, so that the
// program's next read of it fails (EIO). `out` holds the screen, `err` standard error.
Result hang_up(const std::filesystem::path& program, const std::vector<Exchange>& exchanges);

// Runs `program` with standard output on a pseudo-terminal and standard input and standard error
// on pipes. Each answer is sent once the screen ends with the prompt before it, the last one only
// after the terminal is hung up: the prompts are shown, and whatever the program writes once it
// has its last answer fails (EIO). `out` holds the screen, `err` standard error.
Result hung_up_after(const std::filesystem::path& program, const std::vector<Exchange>& exchanges);

// True when a pseudo-terminal can be opened here: a build chroot may have no /dev/pts.
bool terminals();

// In a test, before a run on a pseudo-terminal: where none can be opened, the rest of the test
// is skipped, and says why.
#define ESSAI_TERMINAL_NEEDED()                                                 \
  if (!essai::terminals())                                                       \
  GTEST_SKIP() << "no pseudo-terminal can be opened here (is /dev/pts mounted?)"

// A fresh empty directory under the system's temporary directory, removed with the object.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, const std::string& bytes);

// Makes gtest print byte strings with their control and non-ASCII bytes visible.
std::string shown(const std::string& bytes);

}  // namespace essai
