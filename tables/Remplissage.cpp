// Remplissage: ten pseudo-random integers from -50 to 50 in a boxed row.
//
// The generator is seeded with the clock's seconds, so two runs in the same second print the
// same row.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

constexpr int taille = 10;

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  int rangee[taille];
  for (int& valeur : rangee) valeur = std::rand() % 101 - 50;

  for (int i = 0; i < taille; ++i) std::fputs("+-----", stdout);
  std::puts("+");
  for (const int valeur : rangee) std::printf("|%4d ", valeur);
  std::puts("|");
  for (int i = 0; i < taille; ++i) std::fputs("+-----", stdout);
  std::puts("+");

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Remplissage: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
