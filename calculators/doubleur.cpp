// doubleur: the double of an integer, computed by a function that adds its two parameters.
//
// The integer typed is stored into `valeur` through the pointer `p`, and read back through `p`
// to be doubled.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <unistd.h>

// Added as unsigned, so that a sum beyond the 32-bit range wraps around instead of overflowing
// a signed int.
int somme(int n, int m) {
  return static_cast<int>(static_cast<std::uint32_t>(n) + static_cast<std::uint32_t>(m));
}

// Flushes the prompt and reads an integer into `*valeur`; false, said on standard error, if the
// prompt is lost or no 32-bit integer comes.
bool lire(int* valeur) {
  // A question nobody sees is not asked on: the run ends with the reason of the lost write.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "doubleur: écriture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  // scanf keeps every digit in memory and leaves ENOMEM when they fill it, even where the input
  // ends right after them and the end flag is set too.
  errno = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "doubleur: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // No 32-bit integer: text that is none, a number outside the range, digits that filled the
  // memory, or the end of the input.
  if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
    if (convertis == 0) std::fprintf(stderr, "doubleur: la valeur doit être un entier\n");
    else if (convertis == 1) std::fprintf(stderr, "doubleur: la valeur doit être un entier compris entre -2147483648 et 2147483647\n");
    else if (errno == ENOMEM) std::fprintf(stderr, "doubleur: mémoire épuisée\n");
    else {
      // The prompt ends without a newline: on a terminal the message goes to a line of its own.
      if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
      std::fprintf(stderr, "doubleur: fin de l'entrée avant la valeur\n");
    }
    return false;
  }
  *valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  int valeur = 0;
  int* const p = &valeur;

  std::printf("Entrez un entier : ");
  if (!lire(p)) return 1;
  std::printf("Le double vaut %d\n", somme(*p, *p));

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "doubleur: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
