// Flopée, exercise 1: the cubes of 0, 1, 2, ... up to 999999999, none past it.
//
// The cube is tested before it is written: the loop is a while, not a do-while, so 1000000000
// is not written and the listing has 1000 lines.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

constexpr int limite = 999999999;

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  int compteur = 0;
  int cube = 0;
  while (cube <= limite) {
    std::printf("%d\n", cube);
    ++compteur;
    cube = compteur * compteur * compteur;  // at most 1000^3, well inside int
  }

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Flopée: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
