// Poussière, exercise 1: one double with twelve decimals, with twenty, and in hexadecimal.
//
// "%.20f" shows more of the exact stored value, 12345.67891011121355404611..., and "%a" its
// binary significand and exponent as they are stored.
#include <bit>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr double valeur = 12345.678910111214;
static_assert(std::bit_cast<std::uint64_t>(valeur) == 0x40C81CD6E686CA4B);

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("%5.12f\n", valeur);
  std::printf("%.20f\n", valeur);
  std::printf("%a\n", valeur);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Poussière: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
