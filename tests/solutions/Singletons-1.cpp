// Singletons, exercise 1: a table of distinct integers, written in increasing order.
//
// Asks as the model does, then prints the values from the smallest to the largest, compared as
// numbers (-7 before 5, 5 before 12), between the same two border lines.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <vector>

// Flushes the prompt and reads an integer into `valeur`: the count when `position` is 0, else
// the value of that position. False, said on standard error, if none came.
bool lire(int& valeur, int position) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Singletons: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Singletons: mémoire épuisée\n");
    return false;
  }
  const bool entier = convertis == 1;
  if (!entier || lu < INT32_MIN || lu > INT32_MAX) {
    const char* const plage = entier ? " compris entre -2147483648 et 2147483647" : "";
    if (position == 0) std::fprintf(stderr, "Singletons: le nombre d'entiers doit être un entier%s\n", plage);
    else std::fprintf(stderr, "Singletons: la valeur n° %d doit être un entier%s\n", position, plage);
    return false;
  }
  valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("Combien d'entiers voulez-vous entrer ? :");
  int compte = 0;
  if (!lire(compte, 0)) return 1;

  // The table grows with the values stored, not with the count, which may be anything. The
  // values seen are kept in a set as well: comparing each new value with every stored one takes
  // ten times as long for 100 000 values, and far longer for a million.
  std::vector<int> table;
  std::set<int> vus;
  const std::size_t voulus = compte > 0 ? static_cast<std::size_t>(compte) : 0;
  // Once output is lost (a full disk, a reader gone) nobody sees the questions: they stop.
  while (table.size() < voulus && !std::ferror(stdout)) {
    const int position = static_cast<int>(table.size()) + 1;
    std::printf("Entrez la valeur %d : ", position);
    int valeur = 0;
    if (!lire(valeur, position)) return 1;
    // Under a few MiB of address space even the exception cannot be made, and the run aborts:
    // no plain code can do better there.
    try {
      if (vus.insert(valeur).second) table.push_back(valeur);
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "Singletons: mémoire épuisée\n");
      return 1;
    }
  }

  for (std::size_t i = 0; i < table.size() && !std::ferror(stdout); ++i) std::printf("+-----");
  std::printf("\n");
  // The set holds the same values as the table, already in increasing order.
  for (const int valeur : vus) {
    if (std::ferror(stdout)) break;
    std::printf("%4d  ", valeur);
  }
  std::printf("\n");
  for (std::size_t i = 0; i < table.size() && !std::ferror(stdout); ++i) std::printf("+-----");

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Singletons: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
