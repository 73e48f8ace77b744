// doubleur, exercise 1: the double of an integer without wrap-around, as a long long.
//
// somme converts its parameters to long long before it adds them: n + m in int would wrap
// before the conversion of the result.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Widened first: the sum of two ints always fits a long long.
long long somme(int n, int m) {
  return static_cast<long long>(n) + static_cast<long long>(m);
}

// Flushes the prompt and reads an integer into `valeur`; false, said on standard error, if none.
bool lire(int& valeur) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "doubleur: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "doubleur: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "doubleur: la valeur doit être un entier\n");
    return false;
  }
  if (lu < INT32_MIN || lu > INT32_MAX) {
    std::fprintf(stderr, "doubleur: la valeur doit être un entier compris entre -2147483648 et 2147483647\n");
    return false;
  }
  valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  int valeur = 0;
  int* const p = &valeur;

  std::printf("Entrez un entier : ");
  if (!lire(*p)) return 1;
  std::printf("Le double vaut %lld\n", somme(*p, *p));

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "doubleur: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
