// Debordement: what an integer becomes once stored in a signed char.
//
// Reads an integer and writes the byte that its low eight bits make, then a newline: 321 and
// -191 both give "A". The byte is written raw, NUL and bytes above 127 included.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <unistd.h>

// Flushes the prompt and reads an integer into `valeur`; false, said on standard error, if the
// prompt is lost or no 32-bit integer comes.
bool lire(int& valeur) {
  // A question nobody sees is not asked on: the run ends with the reason of the lost write.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Debordement: écriture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  // scanf keeps every digit in memory and leaves ENOMEM when they fill it, even where the input
  // ends right after them and the end flag is set too.
  errno = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Debordement: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // No 32-bit integer: text that is none, a number outside the range, digits that filled the
  // memory, or the end of the input.
  if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
    if (convertis == 0) std::fprintf(stderr, "Debordement: la valeur doit être un entier\n");
    else if (convertis == 1) std::fprintf(stderr, "Debordement: la valeur doit être un entier compris entre -2147483648 et 2147483647\n");
    else if (errno == ENOMEM) std::fprintf(stderr, "Debordement: mémoire épuisée\n");
    else {
      // The prompt ends without a newline: on a terminal the message goes to a line of its own.
      if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
      std::fprintf(stderr, "Debordement: fin de l'entrée avant la valeur\n");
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
  std::printf("Entrez un entier : ");
  int valeur = 0;
  if (!lire(valeur)) return 1;

  // Keeps the low 8 bits, as a signed value from -128 to 127.
  const signed char caractere = static_cast<signed char>(valeur);
  std::printf("%c\n", caractere);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Debordement: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
