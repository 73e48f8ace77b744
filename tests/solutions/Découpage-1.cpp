// Découpage, exercise 1: the menu comes back after each figure, until "q" or the end of input.
//
// The choice is read with " %c": the newline left after the height would be the next choice
// otherwise, and the menu would come twice. Any other letter shows the menu again; the square,
// which ends without a newline, gets one before the menu.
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

// Row i holds i+1 stars, rows 0 to h: a right triangle. The counters are long long: an int
// would overflow on its way past a height of 2147483647.
void triangle(int h) {
  for (long long rangee = 0; rangee <= h && !std::ferror(stdout); ++rangee) {
    for (long long etoile = 0; etoile <= rangee; ++etoile) std::putchar('*');
    std::putchar('\n');
  }
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  for (;;) {
    std::puts(" t) Triangle");
    std::puts(" c) Carré ");
    std::puts(" q) Quitter");
    std::printf("Votre choix ? ");
    std::fflush(stdout);

    char choix = 0;
    // The space skips the newline left by the height before the letter.
    const int choisi = std::scanf(" %c", &choix);
    if (std::ferror(stdin)) {
      std::fprintf(stderr, "Découpage: lecture impossible : %s\n", std::strerror(errno));
      return 1;
    }
    // No more input: the end, or the loop would show the menu for ever.
    if (choisi != 1 || choix == 'q') break;
    if (choix == 'c' || choix == 't') {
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
      if (choix == 'c') {
        carre(static_cast<int>(hauteur));
        std::putchar('\n');
      } else {
        triangle(static_cast<int>(hauteur));
      }
    }
  }

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Découpage: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
