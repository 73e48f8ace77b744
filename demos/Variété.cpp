// Variété: the value 77 through every integer length modifier and every floating conversion.
//
// Each constant is passed in the very type that its conversion takes (the narrow ones reach
// printf promoted to int); the list is framed by the character code 55, the digit 7, twice.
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
  std::printf("%u\n", 77U);
  std::printf("%ld\n", 77L);
  std::printf("%lu\n", 77UL);
  std::printf("%lld\n", 77LL);
  std::printf("%llu\n", 77ULL);
  std::printf("%f\n", 77.0);
  std::printf("%lf\n", 77.0);
  std::printf("%Lf\n", 77.0L);
  std::printf("%hhd\n", static_cast<signed char>(77));
  std::printf("%c%c\n", 55, 55);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Variété: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
