// Découpage: a one-choice menu that draws a figure of stars.
//
// Shows the menu, reads one byte as the choice, and for "c" (square outline) or "t" (right
// triangle) reads a height and draws the figure. "q" and any other byte end the run.
//
// Any 32-bit height is drawn, however tall: a figure sent to a file or a pager is the user's
// choice. Drawing stops as soon as standard output reports an error, so that a tall figure whose
// output is lost (a full disk, a reader gone) ends at once instead of writing on for years.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The h+1 middle rows go out a block of rows at a time: one call a row would cost nine times the
// bytes. They are counted in long long: h+1 overflows an int for a height of 2147483647.
void carre(int h) {
  constexpr std::size_t ligne = 6;
  constexpr std::size_t lignes = 680;
  char bloc[ligne * lignes];
  for (std::size_t i = 0; i < lignes; ++i) std::memcpy(bloc + i * ligne, "*   *\n", ligne);
  std::puts("*****");
  for (long long reste = h + 1LL; reste > 0 && !std::ferror(stdout);) {
    const std::size_t n = std::min(static_cast<std::size_t>(reste), lignes);
    std::fwrite(bloc, ligne, n, stdout);
    reste -= static_cast<long long>(n);
  }
  std::printf("*****");
}

// Row i holds i+1 stars, rows 0 to h: a right triangle. A row goes out a block of stars at a
// time: one call a star would cost nine times the bytes. The rows are counted in long long: with
// a height of 2147483647 an int counter would overflow on its way past it.
void triangle(int h) {
  char etoiles[4096];
  std::memset(etoiles, '*', sizeof etoiles);
  for (long long rangee = 0; rangee <= h && !std::ferror(stdout); ++rangee) {
    for (auto reste = static_cast<std::size_t>(rangee) + 1; reste > 0;) {
      const std::size_t n = std::min(reste, sizeof etoiles);
      std::fwrite(etoiles, 1, n, stdout);
      reste -= n;
    }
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
  const int choisi = std::scanf("%c", &choix);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Découpage: lecture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  if (choisi == 1 && (choix == 'c' || choix == 't')) {
    std::puts("Hauteur ");
    std::fflush(stdout);
    // Read into long long, 64 bits on every machine (long is only 32 on i386 and armhf), then
    // checked: "%d" would silently wrap a height outside the 32-bit range.
    long long hauteur = 0;
    const int convertis = std::scanf("%lld", &hauteur);
    if (std::ferror(stdin)) {
      std::fprintf(stderr, "Découpage: lecture impossible : %s\n", std::strerror(errno));
      return 1;
    }
    if (convertis != 1 || hauteur < INT32_MIN || hauteur > INT32_MAX) {
      std::fprintf(stderr, "Découpage: la hauteur doit être un nombre entier\n");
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
