// Découpage, exercise 2: the menu's triangle drawn as a centred pyramid.
//
// Row i of a pyramid of height h holds h - i spaces, then 2i + 1 stars, and nothing after them:
// rows 0 to h, as the model's triangle. Everything else is the model's.
//
// Any 32-bit height is drawn, however tall: a figure sent to a file or a pager is the user's
// choice. Drawing stops as soon as standard output reports an error, so that a tall figure whose
// output is lost (a full disk, a reader gone) ends at once instead of writing on for years.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

// h+1 middle rows: they are counted in long long, since h+1 overflows an int for a height of
// 2147483647.
void carre(int h) {
  std::printf("*****\n");
  for (long long ligne = 0; ligne <= h && !std::ferror(stdout); ++ligne) std::printf("*   *\n");
  std::printf("*****");
}

// Row i holds h-i spaces and 2i+1 stars, rows 0 to h: a pyramid. The counters are long long:
// an int would overflow on its way past a height of 2147483647.
void triangle(int h) {
  for (long long rangee = 0; rangee <= h && !std::ferror(stdout); ++rangee) {
    for (long long blanc = rangee; blanc < h; ++blanc) std::putchar(' ');
    for (long long etoile = 0; etoile <= 2 * rangee; ++etoile) std::putchar('*');
    std::putchar('\n');
  }
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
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
    // Output already lost: no figure would be seen, and the reason is known only now.
    if (std::fflush(stdout) != 0) {
      std::fprintf(stderr, "Découpage: écriture impossible : %s\n", std::strerror(errno));
      return 1;
    }
    // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
    if (!std::ferror(stdout)) errno = 0;
    // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
    long long hauteur = 0;
    const int convertis = std::scanf("%lld", &hauteur);
    if (std::ferror(stdin)) {
      std::fprintf(stderr, "Découpage: lecture impossible : %s\n", std::strerror(errno));
      return 1;
    }
    // scanf keeps every digit in memory: a long enough number exhausts it.
    if (convertis != 1 && errno == ENOMEM) {
      std::fprintf(stderr, "Découpage: mémoire épuisée\n");
      return 1;
    }
    if (convertis != 1) {
      std::fprintf(stderr, "Découpage: la hauteur doit être un entier\n");
      return 1;
    }
    if (hauteur < INT32_MIN || hauteur > INT32_MAX) {
      std::fprintf(stderr, "Découpage: la hauteur doit être un entier compris entre -2147483648 et 2147483647\n");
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
