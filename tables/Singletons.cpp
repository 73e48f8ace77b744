// Singletons: a table of distinct integers.
//
// Asks how many integers to enter, then asks for each position in turn; a value already in the
// table is refused without a word and the same position is asked again. Prints the table as one
// line of values between two border lines, the last one without a newline.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>
#include <vector>

// Flushes the prompt, so that whoever answers sees it before the program waits, then reads one
// integer into `valeur`: the count when `position` is 0, else the value of that position. False,
// with one line on standard error saying why, when none came.
bool lire(int& valeur, int position) {
  std::fflush(stdout);
  // Read into long long, 64 bits on every machine (long is only 32 on i386 and armhf), then
  // checked: "%d" would silently wrap a value outside the 32-bit range.
  long long lu = 0;
  errno = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Singletons: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // The C library keeps every digit of a number in memory: a long enough one can exhaust it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Singletons: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
    // A number that was read is outside the range: say which range.
    const char* const plage = convertis == 1 ? " de -2147483648 à 2147483647" : "";
    if (position == 0) std::fprintf(stderr, "Singletons: le nombre d'entiers doit être un nombre entier%s\n", plage);
    else std::fprintf(stderr, "Singletons: la valeur %d doit être un nombre entier%s\n", position, plage);
    return false;
  }
  valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // The system's reasons for a failure in the user's language, its characters too (LC_CTYPE);
  // numbers are still read and written as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("Combien d'entiers voulez-vous entrer ? :");
  int compte = 0;
  if (!lire(compte, 0)) return 1;

  // The table grows with the values stored, not with the count, which may be anything. The
  // values already seen are looked up in a set: a search tree stays fast whatever values come,
  // where a hash table's fixed hash can be aimed at.
  std::vector<int> table;
  std::set<int> vus;
  // Output lost (a full disk, a reader gone) ends the questions: nobody sees them any more.
  while (table.size() < static_cast<std::size_t>(compte < 0 ? 0 : compte) && !std::ferror(stdout)) {
    const int position = static_cast<int>(table.size());
    std::printf("Entrez la valeur %d : ", position + 1);
    int valeur = 0;
    if (!lire(valeur, position + 1)) return 1;
    try {
      if (vus.insert(valeur).second) table.push_back(valeur);
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "Singletons: mémoire épuisée\n");
      return 1;
    }
  }

  for (std::size_t i = 0; i < table.size() && !std::ferror(stdout); ++i) std::printf("+-----");
  std::printf("\n");
  for (std::size_t i = 0; i < table.size() && !std::ferror(stdout); ++i) std::printf("%4d  ", table[i]);
  std::printf("\n");
  for (std::size_t i = 0; i < table.size() && !std::ferror(stdout); ++i) std::printf("+-----");

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Singletons: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
