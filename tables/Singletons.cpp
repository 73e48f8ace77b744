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

#include <unistd.h>

// Flushes the prompt and reads an integer into `valeur`: the count when `position` is 0, else
// the value of that position. False, said on standard error, if the prompt is lost or no 32-bit
// integer comes.
bool lire(int& valeur, int position) {
  // A question nobody sees is not asked on: the run ends with the reason of the lost write.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Singletons: écriture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  // scanf keeps every digit in memory and leaves ENOMEM when they fill it, even where the input
  // ends right after them and the end flag is set too.
  errno = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Singletons: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // No 32-bit integer: text that is none, a number outside the range, digits that filled the
  // memory, or the end of the input.
  if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
    // Written only on the way out: formatting it for every value read would cost more than the
    // read itself.
    char sujet[32] = "le nombre de valeurs";
    if (position != 0) std::snprintf(sujet, sizeof sujet, "la valeur n° %d", position);
    if (convertis == 0) std::fprintf(stderr, "Singletons: %s doit être un entier\n", sujet);
    else if (convertis == 1) std::fprintf(stderr, "Singletons: %s doit être un entier compris entre -2147483648 et 2147483647\n", sujet);
    else if (errno == ENOMEM) std::fprintf(stderr, "Singletons: mémoire épuisée\n");
    else {
      // The prompt ends without a newline: on a terminal the message goes to a line of its own.
      if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
      std::fprintf(stderr, "Singletons: fin de l'entrée avant %s\n", sujet);
    }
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
  // values seen are kept in a set as well, so that each new value is looked up among them in a
  // few steps rather than compared with every stored one.
  std::vector<int> table;
  std::set<int> vus;
  const std::size_t voulus = compte > 0 ? static_cast<std::size_t>(compte) : 0;
  while (table.size() < voulus) {
    const int position = static_cast<int>(table.size()) + 1;
    std::printf("Entrez la valeur %d : ", position);
    int valeur = 0;
    if (!lire(valeur, position)) return 1;
    try {
      if (vus.insert(valeur).second) table.push_back(valeur);
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "Singletons: mémoire épuisée\n");
      return 1;
    }
  }

  // Once the output is lost (a full disk; a reader gone, where SIGPIPE is ignored and does not
  // end the program first), the rows stop at the next value.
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
