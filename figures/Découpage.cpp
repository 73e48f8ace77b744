// Découpage: a one-choice menu that draws a figure of stars.
//
// Shows the menu, reads one byte as the choice, and for "c" (square outline) or "t" (right
// triangle) reads a height and draws the figure. "q" ends the run, as any other byte does.
//
// Any 32-bit height is drawn, however tall: a figure sent to a file or a pager is the user's
// choice. Drawing stops as soon as standard output reports an error, so that a tall figure whose
// output is lost (a full disk; a reader gone, where SIGPIPE is ignored and does not end the
// program first) ends at once instead of writing on for years.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

// h+1 middle rows: the row counter is a long long, since an int counting up to a height of
// 2147483647 would overflow on its last step.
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
  std::puts(" t) Triangle");
  std::puts(" c) Carré ");
  std::puts(" q) Quitter");
  std::printf("Votre choix ? ");
  // A question nobody sees is not asked on: the run ends with the reason of the lost write.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Découpage: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }

  char choix = 0;
  const int lus = std::scanf("%c", &choix);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Découpage: lecture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  if (lus == 1 && (choix == 'c' || choix == 't')) {
    std::puts("Hauteur ");
    // A question nobody sees is not asked on: the run ends with the reason of the lost write.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "Découpage: écriture impossible : %s\n", std::strerror(errno));
      return 1;
    }
    // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
    long long lu = 0;
    // scanf keeps every digit in memory and leaves ENOMEM when they fill it, even where the input
    // ends right after them and the end flag is set too.
    errno = 0;
    const int convertis = std::scanf("%lld", &lu);
    if (std::ferror(stdin)) {
      std::fprintf(stderr, "Découpage: lecture impossible : %s\n", std::strerror(errno));
      return 1;
    }
    // No 32-bit integer: text that is none, a number outside the range, digits that filled the
    // memory, or the end of the input.
    if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
      if (convertis == 0) std::fprintf(stderr, "Découpage: la hauteur doit être un entier\n");
      else if (convertis == 1) std::fprintf(stderr, "Découpage: la hauteur doit être un entier compris entre -2147483648 et 2147483647\n");
      else if (errno == ENOMEM) std::fprintf(stderr, "Découpage: mémoire épuisée\n");
      else std::fprintf(stderr, "Découpage: fin de l'entrée avant la hauteur\n");
      return 1;
    }
    if (choix == 'c') carre(static_cast<int>(lu));
    else triangle(static_cast<int>(lu));
  }

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Découpage: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
