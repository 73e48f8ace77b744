// Singletons: a table of distinct integers.
//
// Asks how many integers to enter, then asks for each position in turn; a value already in the
// table is refused without a word and the same position is asked again. Prints the table as one
// line of values between two border lines, the last one without a newline.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

// Reads one integer as "%d" would, but refuses what lies outside the 32-bit range instead of
// wrapping it.
bool lire(int& valeur) {
  long lu = 0;
  if (std::scanf("%ld", &lu) != 1 || lu < -2147483648L || lu > 2147483647L) return false;
  valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // Each flush is a system call: made for every value of a piped million-value run it would take
  // longer than the rest of the run. The prompts need it only where someone waits on them.
  const bool terminal = isatty(STDOUT_FILENO) == 1;

  std::printf("Combien d'entiers voulez-vous entrer ? :");
  std::fflush(stdout);
  int compte = 0;
  if (!lire(compte)) {
    std::fprintf(stderr, "Singletons: le nombre d'entiers doit être un nombre entier\n");
    return 1;
  }

  // The table grows with the values actually typed, not with the count, which may be anything;
  // the set beside it finds a duplicate without going through the table.
  std::vector<int> table;
  std::unordered_set<int> vus;
  while (static_cast<long>(table.size()) < compte) {
    const int position = static_cast<int>(table.size());
    std::printf("Entrez la valeur %d : ", position + 1);
    if (terminal) std::fflush(stdout);
    int valeur = 0;
    if (!lire(valeur)) {
      std::fprintf(stderr, "Singletons: la valeur %d doit être un nombre entier\n", position + 1);
      return 1;
    }
    if (vus.insert(valeur).second) table.push_back(valeur);
  }

  for (int i = 0; i < compte; ++i) std::fputs("+-----", stdout);
  std::putchar('\n');
  for (const int valeur : table) std::printf("%4d  ", valeur);
  std::putchar('\n');
  for (int i = 0; i < compte; ++i) std::fputs("+-----", stdout);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Singletons: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
