// Poussière: one double written with twelve decimals.
//
// "%5.12f" rounds the exact stored value, 12345.67891011121355..., so the twelfth decimal is 4:
// the line shows the digits that the binary64 value really holds.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

constexpr double valeur = 12345.678910111214;

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("%5.12f\n", valeur);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Poussière: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
