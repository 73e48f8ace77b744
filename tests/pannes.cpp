// Preloaded in front of the C library: makes calls fail as ESSAI_PANNE says, so that the tests
// reach the paths that a program takes when the system lets it down.
//
//   ESSAI_PANNE="CALL FAULT TIMES [AFTER]"
//
// CALL is `read` (of standard input), `write`, `ftruncate` or `close` (of a descriptor above 2,
// the file that a program writes), `fflush` (of standard output), `malloc`, or `fopen` (a stream
// opened for reading).
// FAULT is an errno name (EINTR, EIO, EFBIG, EPERM, ESRCH), or `court` for a write that stores
// only part of what it is given. TIMES is how many calls fail in a row before the calls work again; 0:
// every call fails. AFTER calls work before the first one fails (0 when omitted).
// For `fopen` the opening works, and FAULT strikes the reads of the stream once TIMES bytes have
// been read: every read after that, or only the next AFTER of them when AFTER is not 0. For
// `fflush` standard output is made unwritable for the flush, which fails as on a descriptor not
// open for writing and leaves FAULT in errno (EBADF, ENOMEM, ENOSPC...); the output comes back
// after it. (The C library's streams write and read through calls of their own, out of reach of a
// `write` or a `read` here.) For `malloc` FAULT is a size in bytes: the allocations of that very
// size fail with ENOMEM, as the buffer of a stream does when memory runs out.
// The builder's flags may ask for the C library's checked inline forms of read and write, which
// would stand in the way of the definitions below.
#undef _FORTIFY_SOURCE
// And 64-bit file offsets may be asked for where off_t has 32 bits, which would make the
// `ftruncate` below the C library's `ftruncate64`: each is defined here under its own name.
#undef _TIME_BITS
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Panne {
  char call[16] = "";
  char fault[16] = "";
  long long times = 0;
  long long after = 0;
  long long seen = 0;  // calls made so far (reads failed so far, for fopen)
  long long done = 0;  // calls failed so far (bytes read, for fopen)
};

Panne& panne() {
  static Panne p = [] {
    Panne q;
    const char* text = std::getenv("ESSAI_PANNE");
    if (text == nullptr || std::sscanf(text, "%15s %15s %lld %lld", q.call, q.fault, &q.times, &q.after) < 3)
      q.call[0] = '\0';
    return q;
  }();
  return p;
}

int error_number(const char* name) {
  if (std::strcmp(name, "EINTR") == 0) return EINTR;
  if (std::strcmp(name, "EFBIG") == 0) return EFBIG;
  if (std::strcmp(name, "EPERM") == 0) return EPERM;
  if (std::strcmp(name, "ESRCH") == 0) return ESRCH;
  if (std::strcmp(name, "EBADF") == 0) return EBADF;
  if (std::strcmp(name, "ENOMEM") == 0) return ENOMEM;
  if (std::strcmp(name, "ENOSPC") == 0) return ENOSPC;
  return EIO;
}

// True when this call of `call` is to fail.
bool strikes(const char* call) {
  Panne& p = panne();
  if (std::strcmp(p.call, call) != 0) return false;
  if (++p.seen <= p.after) return false;
  if (p.times != 0 && p.done >= p.times) return false;
  ++p.done;
  return true;
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// A stream that reads through to the real one until the bytes allowed are used up.
ssize_t read_cookie(void* cookie, char* buffer, std::size_t size) {
  Panne& p = panne();
  if (p.done >= p.times && (p.after == 0 || p.seen < p.after)) {
    ++p.seen;
    errno = error_number(p.fault);
    return -1;
  }
  const auto allowed = p.done >= p.times ? size : static_cast<std::size_t>(p.times - p.done);
  const std::size_t n = std::fread(buffer, 1, size < allowed ? size : allowed, static_cast<FILE*>(cookie));
  p.done += static_cast<long long>(n);
  return static_cast<ssize_t>(n);
}

int close_cookie(void* cookie) { return std::fclose(static_cast<FILE*>(cookie)); }

// The stream opened for reading, read through the cookie that makes its reads fail.
FILE* faillible(FILE* stream, const char* mode) {
  if (stream == nullptr || std::strcmp(panne().call, "fopen") != 0 || mode[0] != 'r') return stream;
  return fopencookie(stream, mode, {.read = read_cookie, .write = nullptr, .seek = nullptr, .close = close_cookie});
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buffer, std::size_t size) {
  static const auto real = next<ssize_t (*)(int, void*, std::size_t)>("read");
  if (fd == STDIN_FILENO && strikes("read")) {
    errno = error_number(panne().fault);
    return -1;
  }
  return real(fd, buffer, size);
}

// What read becomes in a program built with _FORTIFY_SOURCE.
ssize_t __read_chk(int fd, void* buffer, std::size_t size, std::size_t) { return read(fd, buffer, size); }

ssize_t write(int fd, const void* buffer, std::size_t size) {
  static const auto real = next<ssize_t (*)(int, const void*, std::size_t)>("write");
  if (fd > STDERR_FILENO && strikes("write")) {
    if (std::strcmp(panne().fault, "court") == 0) return real(fd, buffer, size > 1 ? size / 2 : size);
    errno = error_number(panne().fault);
    return -1;
  }
  return real(fd, buffer, size);
}

// `ftruncate` is a CALL too: of a descriptor above 2 (the file that a program empties), it fails
// with FAULT and leaves the file as it was. Under both of its names: a program built with 64-bit
// offsets where off_t has 32 bits calls ftruncate64.
int ftruncate64(int fd, off64_t length) {
  static const auto real = next<int (*)(int, off64_t)>("ftruncate64");
  if (fd > STDERR_FILENO && strikes("ftruncate")) {
    errno = error_number(panne().fault);
    return -1;
  }
  return real(fd, length);
}

int ftruncate(int fd, off_t length) { return ftruncate64(fd, length); }

int close(int fd) {
  static const auto real = next<int (*)(int)>("close");
  if (fd > STDERR_FILENO && strikes("close")) {
    real(fd);
    errno = error_number(panne().fault);
    return -1;
  }
  return real(fd);
}

int fflush(FILE* stream) {
  static const auto real = next<int (*)(FILE*)>("fflush");
  if (stream != stdout || !strikes("fflush")) return real(stream);
  const int sortie = dup(STDOUT_FILENO);
  const int lecture = open("/dev/null", O_RDONLY);
  dup2(lecture, STDOUT_FILENO);
  const int r = real(stream);
  dup2(sortie, STDOUT_FILENO);
  close(sortie);
  close(lecture);
  errno = error_number(panne().fault);
  return r;
}

// Looked up on the first call, without a guard that a call made by the lookup itself would find
// already taken.
static void* (*real_malloc)(std::size_t) = nullptr;
// The allocations made while the libraries start (the sanitizers' own among them) are left alone:
// ESSAI_PANNE is read once they have started, when this library's initialiser runs.
static bool malloc_armed = false;
__attribute__((constructor)) static void arm_malloc() {
  panne();
  malloc_armed = true;
}

void* malloc(std::size_t size) {
  if (real_malloc == nullptr) real_malloc = next<void* (*)(std::size_t)>("malloc");
  if (malloc_armed && std::strcmp(panne().call, "malloc") == 0 &&
      std::strtoull(panne().fault, nullptr, 10) == size && strikes("malloc")) {
    errno = ENOMEM;
    return nullptr;
  }
  return real_malloc(size);
}

FILE* fopen(const char* path, const char* mode) {
  static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
  return faillible(real(path, mode), mode);
}

// A program built with 64-bit file offsets where off_t has 32 bits opens its streams with fopen64.
FILE* fopen64(const char* path, const char* mode) {
  static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
  return faillible(real(path, mode), mode);
}

}  // extern "C"
