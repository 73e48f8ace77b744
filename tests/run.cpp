#include "run.hpp"

#include "programs.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>

extern char** environ;

namespace essai {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

// The child must not inherit the harness's ignored SIGPIPE: a program writing to a closed pipe
// dies of it, as it does in a shell.
void ignore_sigpipe_here() {
  static const bool done = [] {
    signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)done;
}

// The test's environment, in the C locale whatever the test's own (the system's reasons in
// English, as the tables expect), then `extra`.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (!std::string_view(*e).starts_with("LC_ALL=") && !std::string_view(*e).starts_with("LANGUAGE="))
      env.emplace_back(*e);
  env.emplace_back("LC_ALL=C");
  for (const auto& add : extra) {
    const auto name = add.substr(0, add.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
    env.push_back(add);
  }
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// In the child: puts `stream` on descriptor `fd`, `piped` being the pipe end prepared for it
// and `terminal` the pseudo-terminal prepared for it.
void place(int fd, Stream stream, int piped, int terminal, const std::filesystem::path& dir) {
  int source = -1;
  switch (stream) {
    case Stream::pipe:
    case Stream::with_out: source = piped; break;
    case Stream::hung_up_terminal:
    case Stream::terminal: source = terminal; break;
    case Stream::closed: close(fd); return;
    case Stream::dev_full: source = open("/dev/full", O_RDWR); break;
    case Stream::dev_null: source = open("/dev/null", O_RDWR); break;
    case Stream::directory: source = open(dir.c_str(), O_RDONLY | O_DIRECTORY); break;
  }
  if (source < 0 || dup2(source, fd) < 0) _exit(126);
}

std::string describe(int wstatus, Result& result) {
  if (WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
    return {};
  }
  if (WIFSIGNALED(wstatus)) return std::string("killed by signal ") + strsignal(WTERMSIG(wstatus));
  return "stopped";
}

// Waits for `pid` until `deadline`, killing it then; fills the status or the fault.
void reap(pid_t pid, Clock::time_point deadline, Result& result) {
  int wstatus = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &wstatus, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) fail("waitpid");
    if (Clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      if (result.fault.empty()) result.fault = timed_out;
      return;
    }
    usleep(1000);
  }
  const auto why = describe(wstatus, result);
  if (result.fault.empty()) result.fault = why;
}

// What starts `program` as `argv0`: the program itself, or the emulator that runs it and is told
// the name, so that the program sees the same argv either way.
struct Command {
  std::string path;                // what is executed
  std::vector<std::string> words;  // its argv, before the program's own arguments
};

// The dynamic loader's variables (LD_PRELOAD, LD_TRACE_LOADED_OBJECTS) of `env` go to an emulator
// that has an option for the program's environment, and are taken out of `env`: the host's
// loader would act on the emulator itself.
Command command(const std::filesystem::path& program, const std::string& argv0, bool built,
                std::vector<std::string>* env = nullptr) {
  if (!built || programs::emulator.empty()) return {program.string(), {argv0}};
  std::vector<std::string> words = programs::emulator;
  if (env != nullptr && !programs::emulator_env.empty()) {
    for (const auto& e : *env)
      if (e.starts_with("LD_")) words.insert(words.end(), {programs::emulator_env, e});
    std::erase_if(*env, [](const std::string& e) { return e.starts_with("LD_"); });
  }
  words.insert(words.end(), {programs::emulator_argv0, argv0, program.string()});
  return {words.front(), words};
}

// Waits until `pid` is blocked in a call on descriptor 0, its read of standard input: a read
// that begins after a terminal hung up meets the end of the file, one already waiting fails
// (EIO). Under an emulator the call is the emulator's own, on the same descriptor.
void wait_for_read(pid_t pid, Clock::time_point deadline) {
  const std::string file = "/proc/" + std::to_string(pid) + "/syscall";
  while (Clock::now() < deadline) {
    std::ifstream in(file);
    std::string call, descriptor;
    if (!(in >> call >> descriptor)) {
      usleep(100000);  // no such file here: time enough to reach the read
      return;
    }
    if (call != "running" && descriptor == "0x0") return;
    usleep(1000);
  }
}

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// A pseudo-terminal, `master` the test's end and `slave` the program's, on which "\n" stays "\n".
void open_screen(int& master, int& slave) {
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) fail("openpty");
  termios mode{};
  tcgetattr(slave, &mode);
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(slave, TCSANOW, &mode);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
}

// Reads `fd` into `into` until its end or the deadline, and closes it.
void drain(int fd, std::string& into, Clock::time_point deadline) {
  for (;;) {
    pollfd ready_fd{fd, POLLIN, 0};
    const int ready = poll(&ready_fd, 1, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    char buffer[4096];
    const ssize_t n = ready > 0 ? read(fd, buffer, sizeof buffer) : 0;
    if (n <= 0) break;
    into.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
}

// Reads what a program shows on `screen` into `shown` until what came after its first `since`
// bytes ends with `wanted` (`wanted` empty: until the program lets go of the screen); false at
// the deadline, or when the screen closes before `wanted` came.
bool read_until(int screen, std::string& shown, std::size_t since, const std::string& wanted,
                Clock::time_point deadline) {
  while (wanted.empty() || shown.size() < since + wanted.size() || !shown.ends_with(wanted)) {
    pollfd fd{screen, POLLIN, 0};
    const int ready = poll(&fd, 1, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(screen, buffer, sizeof buffer);
    if (n <= 0) return wanted.empty();  // EIO or end of file: the program has let go of the screen
    shown.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

// Writes each answer to `to` once the screen ends with its prompt; the result's fault says which
// prompt never came. With `hang_up_before_last`, the screen is closed before the last answer goes.
void answer(int screen, int to, const std::vector<Exchange>& exchanges, Result& result,
            Clock::time_point deadline, bool hang_up_before_last = false) {
  std::size_t answered = 0;
  for (const auto& exchange : exchanges) {
    if (!read_until(screen, result.out, answered, exchange.prompt, deadline)) {
      result.fault = "the prompt \"" + shown(exchange.prompt) + "\" was not on the screen";
      return;
    }
    answered = result.out.size();
    if (hang_up_before_last && &exchange == &exchanges.back()) close(screen);
    const ssize_t n = write(to, exchange.answer.data(), exchange.answer.size());
    if (n != static_cast<ssize_t>(exchange.answer.size())) fail("write to the program");
  }
}

// Starts `program` as the conversations below do: in `dir`, its standard streams on `in`, `out`
// and `err` (the test's other descriptors are closed on exec), with SIGPIPE as a shell leaves it,
// and in a session of its own when `own_session`. Returns its pid.
pid_t start(const std::filesystem::path& program, const std::vector<std::string>& args, int in, int out,
            int err, const std::filesystem::path& dir, bool own_session) {
  auto env = environment({});
  auto [path, words] = command(program, program.string(), true, &env);
  words.insert(words.end(), args.begin(), args.end());
  auto argv = pointers(words);
  auto envp = pointers(env);
  const pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    if (own_session) setsid();
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

}  // namespace

Result run(const std::filesystem::path& program, const Run& how) {
  ignore_sigpipe_here();
  Scratch scratch;
  const auto dir = how.dir.empty() ? scratch.path() : how.dir;

  int in[2], out[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
    fail("pipe2");
  // A terminal hung up before the program starts: its other end is closed at once.
  int terminal = -1;
  if (how.out == Stream::hung_up_terminal) {
    int master = -1;
    if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) fail("openpty");
    close(master);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
  }

  // A terminal that the test reads in place of a pipe.
  int out_screen = -1, out_terminal = terminal, err_screen = -1, err_terminal = -1;
  for (auto [stream, screen, program_end] : {std::tuple{how.out, &out_screen, &out_terminal},
                                             std::tuple{how.err, &err_screen, &err_terminal}}) {
    if (stream == Stream::terminal) open_screen(*screen, *program_end);
  }

  // A reader gone from the start is gone before the program is: closed after the fork, a program
  // that writes at once could finish while the test still held the pipe open.
  int from_out = out[0], from_err = err[0];
  if (out_screen >= 0) {
    close(out[0]);
    from_out = out_screen;
  }
  if (err_screen >= 0) {
    close(err[0]);
    from_err = err_screen;
  }
  if (how.reader_leaves_after == 0) {
    close(from_out);
    from_out = -1;
  }

  auto env = environment(how.env);
  auto [path, args] = command(program, how.argv0.empty() ? program.string() : how.argv0, how.built, &env);
  args.insert(args.end(), how.args.begin(), how.args.end());
  if (how.no_argv) args.clear();
  auto argv = pointers(args);
  auto envp = pointers(env);

  const pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    signal(SIGPIPE, how.sigpipe_ignored ? SIG_IGN : SIG_DFL);
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (how.umask >= 0) ::umask(static_cast<mode_t>(how.umask));
    place(STDIN_FILENO, how.in, in[0], -1, dir);
    place(STDOUT_FILENO, how.out, out[1], out_terminal, dir);
    place(STDERR_FILENO, how.err, how.err == Stream::with_out ? out[1] : err[1], err_terminal, dir);
    // Only the three standard descriptors go to the program, whatever the test itself inherited.
    close_range(STDERR_FILENO + 1, ~0U, 0);
    for (const auto& [resource, value] : {std::pair{RLIMIT_NOFILE, static_cast<long long>(how.open_files)},
                                         std::pair{RLIMIT_AS, how.address_space},
                                         std::pair{RLIMIT_FSIZE, how.file_size}}) {
      if (value < 0) continue;
      const rlimit limit{static_cast<rlim_t>(value), static_cast<rlim_t>(value)};
      if (setrlimit(resource, &limit) != 0) _exit(126);
    }
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  for (const int fd : {out_terminal, err_terminal})
    if (fd >= 0) close(fd);
  fcntl(in[1], F_SETFL, O_NONBLOCK);

  Result result;
  const auto deadline = Clock::now() + how.timeout;
  std::size_t sent = 0;
  int to_child = in[1];
  if (how.input.empty()) {
    close(to_child);
    to_child = -1;
  }
  while (from_out >= 0 || from_err >= 0) {
    pollfd fds[3] = {{from_out, POLLIN, 0}, {from_err, POLLIN, 0}, {to_child, POLLOUT, 0}};
    const int ready = poll(fds, 3, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) fail("poll");
    if (ready == 0) {
      result.fault = timed_out;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
        if (i == 0 && result.out.size() >= how.reader_leaves_after) {
          close(from_out);
          from_out = -1;
        }
        continue;
      }
      close(fds[i].fd);
      (i == 0 ? from_out : from_err) = -1;
    }
    if (to_child >= 0 && fds[2].revents != 0) {
      std::size_t piece = how.input.size() - sent;
      if (how.input_piece > 0) {
        piece = std::min(piece, how.input_piece);
        if (sent > 0) usleep(1000);
      }
      const ssize_t n = write(to_child, how.input.data() + sent, piece);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN) sent = how.input.size();  // the program stopped reading
      if (sent == how.input.size()) {
        close(to_child);
        to_child = -1;
      }
    }
  }
  for (const int fd : {from_out, from_err, to_child})
    if (fd >= 0) close(fd);
  reap(pid, deadline, result);
  return result;
}

Result converse(const std::filesystem::path& program, const std::vector<Exchange>& exchanges,
                const std::vector<std::string>& args, const std::filesystem::path& dir,
                Screen screen) {
  const std::chrono::milliseconds timeout = patience;
  ignore_sigpipe_here();
  Scratch scratch;
  // `master` is the test's end of the screen, `slave` the program's.
  int master = -1, slave = -1;
  if (screen == Screen::terminal) {
    open_screen(master, slave);
  } else {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) fail("pipe2");
    master = ends[0];
    slave = ends[1];
  }
  int in[2];
  if (pipe2(in, O_CLOEXEC) != 0) fail("pipe2");

  const pid_t pid = start(program, args, in[0], slave, slave, dir.empty() ? scratch.path() : dir, true);
  close(slave);
  close(in[0]);

  Result result;
  const auto deadline = Clock::now() + timeout;
  answer(master, in[1], exchanges, result, deadline);
  close(in[1]);
  if (result.fault.empty() && !read_until(master, result.out, 0, "", deadline)) result.fault = timed_out;
  close(master);
  reap(pid, deadline, result);
  return result;
}

Result hang_up(const std::filesystem::path& program, const std::vector<Exchange>& exchanges) {
  const std::chrono::milliseconds timeout = patience;
  ignore_sigpipe_here();
  Scratch scratch;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) fail("openpty");
  termios mode{};
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);  // no echo, no line editing: each byte typed is read as it comes
  tcsetattr(slave, TCSANOW, &mode);
  fcntl(master, F_SETFD, FD_CLOEXEC);
  fcntl(slave, F_SETFD, FD_CLOEXEC);
  int err[2];
  if (pipe2(err, O_CLOEXEC) != 0) fail("pipe2");

  const pid_t pid = start(program, {}, slave, slave, err[1], scratch.path(), true);
  close(slave);
  close(err[1]);

  Result result;
  const auto deadline = Clock::now() + timeout;
  answer(master, master, exchanges, result, deadline);
  if (result.fault.empty()) wait_for_read(pid, deadline);
  close(master);
  drain(err[0], result.err, deadline);
  reap(pid, deadline, result);
  return result;
}

Result hung_up_after(const std::filesystem::path& program, const std::vector<Exchange>& exchanges) {
  ignore_sigpipe_here();
  Scratch scratch;
  int master = -1, slave = -1;
  open_screen(master, slave);
  int in[2], err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) fail("pipe2");

  // In the test's session: the terminal is no one's controlling terminal, and its hang-up sends
  // no SIGHUP.
  const pid_t pid = start(program, {}, in[0], slave, err[1], scratch.path(), false);
  close(slave);
  close(in[0]);
  close(err[1]);

  Result result;
  const auto deadline = Clock::now() + patience;
  answer(master, in[1], exchanges, result, deadline, true);
  // Closed by the answers once the last prompt came, else here.
  if (!result.fault.empty() || exchanges.empty()) close(master);
  close(in[1]);
  drain(err[0], result.err, deadline);
  reap(pid, deadline, result);
  return result;
}

bool terminals() {
  static const bool opened = [] {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
    close(master);
    close(slave);
    return true;
  }();
  return opened;
}

Scratch::Scratch() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/essai-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
  path_ = pattern;
}

Scratch::~Scratch() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

std::string shown(const std::string& bytes) {
  std::ostringstream s;
  for (unsigned char c : bytes) {
    if (c == '\n') s << "\\n";
    else if (c == '\\') s << "\\\\";
    else if (c < 0x20 || c >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      s << hex;
    } else s << c;
  }
  return s.str();
}

}  // namespace essai
