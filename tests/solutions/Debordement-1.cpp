// Debordement, exercise 1: the byte of an integer, then its value as signed and unsigned char.
//
// Reads an integer and writes the byte that its low eight bits make, a space, the byte's value
// as a signed char (-128 to 127), a space and its value as an unsigned char (0 to 255). A plain
// char is signed on x86 and unsigned on arm: only the two named types give the same everywhere.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Flushes the prompt and reads an integer into `valeur`; false, said on standard error, if none.
bool lire(int& valeur) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Debordement: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Debordement: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "Debordement: la valeur doit être un entier\n");
    return false;
  }
  if (lu < INT32_MIN || lu > INT32_MAX) {
    std::fprintf(stderr, "Debordement: la valeur doit être un entier compris entre -2147483648 et 2147483647\n");
    return false;
  }
  valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("Entrez un entier : ");
  int valeur = 0;
  if (!lire(valeur)) return 1;

  // Keeps the low 8 bits, as a signed value from -128 to 127 (modulo 256 since C++20).
  const auto signe = static_cast<signed char>(valeur);
  const auto octet = static_cast<unsigned char>(valeur);
  std::printf("%c %d %d\n", octet, signe, octet);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Debordement: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
