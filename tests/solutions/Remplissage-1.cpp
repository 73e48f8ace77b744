// Remplissage, exercise 1: ten typed integers from -50 to 50 in a boxed row, and their total.
//
// The values are asked one by one instead of drawn; an eleventh cell holds their sum, which lies
// from -500 to 500 and fits the same four columns, so the borders have eleven pieces.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr int taille = 10;
constexpr int minimum = -50;
constexpr int maximum = 50;

// Flushes the prompt and reads the value of `position` into `valeur`; false, said on standard
// error, if none came.
bool lire(int& valeur, int position) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Remplissage: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Remplissage: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "Remplissage: la valeur n° %d doit être un entier\n", position);
    return false;
  }
  if (lu < minimum || lu > maximum) {
    std::fprintf(stderr, "Remplissage: la valeur n° %d doit être comprise entre -50 et 50\n", position);
    return false;
  }
  valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  int rangee[taille];
  int total = 0;
  for (int i = 0; i < taille; ++i) {
    std::printf("Entrez la valeur %d : ", i + 1);
    if (!lire(rangee[i], i + 1)) return 1;
    total += rangee[i];
  }

  for (int i = 0; i <= taille; ++i) std::fputs("+-----", stdout);
  std::puts("+");
  for (const int valeur : rangee) std::printf("|%4d ", valeur);
  std::printf("|%4d ", total);
  std::puts("|");
  for (int i = 0; i <= taille; ++i) std::fputs("+-----", stdout);
  std::puts("+");

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Remplissage: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
