// Flopée: the cubes of 0, 1, 2, ... until one has gone past 999999999.
//
// The test follows the write, so the first cube past the limit, 1000000000, is written too:
// 1001 lines.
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
  do {
    cube = compteur * compteur * compteur;  // at most 1000^3, well inside int
    std::printf("%d\n", cube);
    ++compteur;
  } while (cube <= limite);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Flopée: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
