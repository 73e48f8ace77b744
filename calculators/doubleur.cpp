// doubleur: the double of an integer, computed by a function that adds its two parameters.
//
// The integer typed is checked against the 32-bit range, then stored into `valeur` through the
// pointer `p`, and read back through `p` to be doubled.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Added as unsigned so that a sum beyond the 32-bit range wraps around modulo 2^32 instead of
// overflowing a signed int.
int somme(int n, int m) {
  return static_cast<int>(static_cast<std::uint32_t>(n) + static_cast<std::uint32_t>(m));
}

int main() {
  // The system's reasons for a failure in the user's language, its characters too (LC_CTYPE);
  // numbers are still read and written as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  int valeur = 0;
  int* const p = &valeur;

  std::printf("Entrez un entier : ");
  std::fflush(stdout);
  // Read into long long, 64 bits on every machine (long is only 32 on i386 and armhf), then
  // checked: "%d" would silently wrap a value outside the 32-bit range.
  long long lu = 0;
  errno = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "doubleur: lecture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  // The C library keeps every digit of a number in memory: a long enough one can exhaust it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "doubleur: mémoire épuisée\n");
    return 1;
  }
  if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
    // A number that was read is outside the range: say which range.
    const char* const plage = convertis == 1 ? " de -2147483648 à 2147483647" : "";
    std::fprintf(stderr, "doubleur: la valeur doit être un nombre entier%s\n", plage);
    return 1;
  }
  *p = static_cast<int>(lu);

  std::printf("Le double vaut %d\n", somme(*p, *p));
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "doubleur: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
