// Feston, exercise 1: the grid of 21 holes drawn from a typed seed, and the count of its holes.
//
// The seed is read before srand, so that the same seed gives the same grid again; it is taken
// as the unsigned value of the 32-bit integer typed. After the grid and its empty line comes the
// line "trous : N": fewer than 21 when a cell was drawn twice.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

constexpr int rangees = 10;
constexpr int colonnes = 20;
constexpr int trous = 21;

// Flushes the prompt and reads an integer into `valeur`; false, said on standard error, if none.
bool lire(int& valeur) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Feston: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Feston: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "Feston: la graine doit être un entier\n");
    return false;
  }
  if (lu < INT32_MIN || lu > INT32_MAX) {
    std::fprintf(stderr, "Feston: la graine doit être un entier compris entre -2147483648 et 2147483647\n");
    return false;
  }
  valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  int grille[rangees][colonnes];
  for (auto& rangee : grille)
    for (int& cellule : rangee) cellule = 1;

  std::printf("Graine : ");
  int graine = 0;
  if (!lire(graine)) return 1;
  std::srand(static_cast<unsigned>(graine));
  for (int trou = 0; trou < trous; ++trou) {
    const int rangee = std::rand() % rangees;
    const int colonne = std::rand() % colonnes;
    grille[rangee][colonne] = 0;
  }

  int zeros = 0;
  for (const auto& rangee : grille) {
    for (const int cellule : rangee) {
      std::printf("%d", cellule);
      if (cellule == 0) ++zeros;
    }
    std::putchar('\n');
  }
  std::putchar('\n');
  std::printf("trous : %d\n", zeros);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Feston: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
