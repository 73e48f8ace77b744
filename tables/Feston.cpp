// Feston: a grid of 10 by 20 ones with holes punched at 21 pseudo-random cells.
//
// The generator is seeded with the clock's seconds; each hole takes its row from one draw and
// its column from the next. A cell drawn twice is punched once, so 1 to 21 zeros show.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

constexpr int rangees = 10;
constexpr int colonnes = 20;
constexpr int trous = 21;

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  int grille[rangees][colonnes];
  for (auto& ligne : grille)
    for (int& cellule : ligne) cellule = 1;

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  for (int trou = 0; trou < trous; ++trou) {
    const int rangee = std::rand() % rangees;
    const int colonne = std::rand() % colonnes;
    grille[rangee][colonne] = 0;
  }

  for (const auto& ligne : grille) {
    for (const int cellule : ligne) std::printf("%d", cellule);
    std::putchar('\n');
  }
  std::putchar('\n');

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Feston: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
