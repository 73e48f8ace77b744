// Découpage: a one-choice menu that draws a figure of stars.
//
// Shows the menu, reads one byte as the choice, and for "c" (square outline) or "t" (right
// triangle) reads a height and draws the figure. "q" and any other byte end the run.
#include <cerrno>
#include <cstdio>
#include <cstring>

// A taller figure would not fit any screen, and the triangle's size grows with the square of it.
constexpr long plafond = 1000;

void carre(int h) {
  std::puts("*****");
  for (int i = 0; i <= h; ++i) std::puts("*   *");
  std::printf("*****");
}

void triangle(int h) {
  for (int rangee = 0; rangee <= h; ++rangee) {
    for (int etoile = 0; etoile <= rangee; ++etoile) std::putchar('*');
    std::putchar('\n');
  }
}

int main() {
  std::puts(" t) Triangle");
  std::puts(" c) Carré ");
  std::puts(" q) Quitter");
  std::printf("Votre choix ? ");
  std::fflush(stdout);

  char choix = 0;
  if (std::scanf("%c", &choix) == 1 && (choix == 'c' || choix == 't')) {
    std::puts("Hauteur ");
    std::fflush(stdout);
    // Read wider than int: "%d" would silently wrap a height outside the 32-bit range.
    long hauteur = 0;
    if (std::scanf("%ld", &hauteur) != 1 || hauteur < -2147483648L || hauteur > 2147483647L) {
      std::fprintf(stderr, "Découpage: la hauteur doit être un nombre entier\n");
      return 1;
    }
    if (hauteur > plafond) {
      std::fprintf(stderr, "Découpage: la hauteur ne peut pas dépasser %ld\n", plafond);
      return 1;
    }
    if (choix == 'c') carre(static_cast<int>(hauteur));
    else triangle(static_cast<int>(hauteur));
  }

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Découpage: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
