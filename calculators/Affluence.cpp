// Affluence: the average number of visitors from Monday to Friday.
//
// Asks for each day's count in turn, adds the five counts with 32-bit wrap-around, and writes
// their mean divided in binary32, so that 300.2 comes out as 300.200012.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <unistd.h>

// Flushes the prompt and reads the visitors of `jour` into `valeur`; false, said on standard
// error, if the prompt is lost or no 32-bit integer comes.
bool lire(int& valeur, const char* jour) {
  // A question nobody sees is not asked on: the run ends with the reason of the lost write.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Affluence: écriture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  // scanf keeps every digit in memory and leaves ENOMEM when they fill it, even where the input
  // ends right after them and the end flag is set too.
  errno = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Affluence: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // No 32-bit integer: text that is none, a number outside the range, digits that filled the
  // memory, or the end of the input.
  if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
    if (convertis == 0) std::fprintf(stderr, "Affluence: le nombre de visiteurs du %s doit être un entier\n", jour);
    else if (convertis == 1) std::fprintf(stderr, "Affluence: le nombre de visiteurs du %s doit être un entier compris entre -2147483648 et 2147483647\n", jour);
    else if (errno == ENOMEM) std::fprintf(stderr, "Affluence: mémoire épuisée\n");
    else {
      // The prompt ends without a newline: on a terminal the message goes to a line of its own.
      if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
      std::fprintf(stderr, "Affluence: fin de l'entrée avant le nombre de visiteurs du %s\n", jour);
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
  constexpr const char* jours[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi"};
  constexpr float jours_ouvres = 5.0f;

  // Added as unsigned, so that a total beyond the 32-bit range wraps around instead of
  // overflowing a signed int.
  std::uint32_t cumul = 0;
  for (const char* jour : jours) {
    std::printf("Nombre visiteurs %s : ", jour);
    int visiteurs = 0;
    if (!lire(visiteurs, jour)) return 1;
    cumul += static_cast<std::uint32_t>(visiteurs);
  }

  // The total is taken back as signed, so that a wrapped one is negative, then rounded to
  // binary32 (beyond 2^24 it may lose units) and divided in binary32: the error of that
  // division shows in the sixth decimal.
  const float total = static_cast<float>(static_cast<std::int32_t>(cumul));
  const float moyenne = total / jours_ouvres;
  std::printf("moyenne d'affluence : %f\n", static_cast<double>(moyenne));

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Affluence: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
