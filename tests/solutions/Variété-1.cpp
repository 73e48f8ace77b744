// Variété, exercise 1: the value 77 also in hexadecimal, in octal and in scientific notation.
//
// "%x" and "%o" take an unsigned int, "%e" a double; the three lines come before the last
// "%c%c" line.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("%c%c\n", 55, 55);
  std::printf("%hhu\n", static_cast<unsigned char>(77));
  std::printf("%hd\n", static_cast<short>(77));
  std::printf("%hu\n", static_cast<unsigned short>(77));
  std::printf("%d\n", 77);
  std::printf("%u\n", 77u);
  std::printf("%ld\n", 77l);
  std::printf("%lu\n", 77ul);
  std::printf("%lld\n", 77ll);
  std::printf("%llu\n", 77ull);
  std::printf("%f\n", 77.0);
  std::printf("%lf\n", 77.0);
  std::printf("%Lf\n", 77.0l);
  std::printf("%hhd\n", static_cast<signed char>(77));
  std::printf("%x\n", 77u);
  std::printf("%o\n", 77u);
  std::printf("%e\n", 77.0);
  std::printf("%c%c\n", 55, 55);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Variété: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
