// Foulées: how many laps of a 192-metre track a distance makes.
//
// Reads a distance in whole metres and writes one sentence: the whole laps, and a half lap when
// 96 metres or more are left. Division truncates toward zero, so from -191 to -1 no lap is made,
// and below that nothing is written at all.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <unistd.h>

constexpr int piste = 192;
constexpr int demi = piste / 2;

// Flushes the prompt and reads an integer into `valeur`; false, said on standard error, if the
// prompt is lost or no 32-bit integer comes.
bool lire(int& valeur) {
  // A question nobody sees is not asked on: the run ends with the reason of the lost write.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Foulées: écriture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  // scanf keeps every digit in memory and leaves ENOMEM when they fill it, even where the input
  // ends right after them and the end flag is set too.
  errno = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Foulées: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // No 32-bit integer: text that is none, a number outside the range, digits that filled the
  // memory, or the end of the input.
  if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
    if (convertis == 0) std::fprintf(stderr, "Foulées: la distance doit être un entier\n");
    else if (convertis == 1) std::fprintf(stderr, "Foulées: la distance doit être un entier compris entre -2147483648 et 2147483647\n");
    else if (errno == ENOMEM) std::fprintf(stderr, "Foulées: mémoire épuisée\n");
    else {
      // The prompt ends without a newline: on a terminal the message goes to a line of its own.
      if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
      std::fprintf(stderr, "Foulées: fin de l'entrée avant la distance\n");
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
  std::printf("Entrez une distance en mètres : ");
  int distance = 0;
  if (!lire(distance)) return 1;

  const int tours = distance / piste;
  const int reste = distance - tours * piste;
  if (reste >= demi) {
    if (tours > 1) std::printf("vous avez effectué %d tours et demi\n", tours);
    else if (tours == 1) std::puts("Vous avez éffectué 1 tour et demi");
    else if (tours == 0) std::puts("Vous n'avez effectué un demi tour");
  } else {
    // Three separate tests: a negative lap count passes none of them.
    if (tours > 1) std::printf("vous avez effectué %d tours\n", tours);
    if (tours == 1) std::puts("Vous avez éffectué 1 tour");
    if (tours == 0) std::puts("Vous n'avez pas efféctué un tour");
  }

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Foulées: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
