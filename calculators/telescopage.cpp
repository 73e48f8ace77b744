// telescopage: a real written back as its integer part and the digits of its fraction.
//
// Reads a binary32 real and writes " L'écriture scientifique de ce réel est : E x F10^-N", where
// E is the real truncated toward zero, F the decimals of the real as an integer with its sign,
// and N the number of those decimals, so that E + F x 10^-N reads back as the real.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

// Flushes the prompt and reads a real into `valeur`; false, said on standard error, if the
// prompt is lost or no real comes.
bool lire(float& valeur) {
  // A question nobody sees is not asked on: the run ends with the reason of the lost write.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "telescopage: écriture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf matches inf and nan through the character table, and a Turkish one lowers the I of
  // INF to a dotless ı: the read runs with C's table, then the user's comes back for the
  // reasons, with the read's errno, which setlocale may change.
  std::setlocale(LC_CTYPE, "C");
  // scanf keeps every digit in memory and leaves ENOMEM when they fill it, even where the input
  // ends right after them and the end flag is set too.
  errno = 0;
  const int convertis = std::scanf("%f", &valeur);
  const int raison = errno;
  std::setlocale(LC_CTYPE, "");
  errno = raison;
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "telescopage: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // No number: text that is none, digits that filled the memory, or the end of the input.
  if (convertis != 1) {
    if (convertis == 0) std::fprintf(stderr, "telescopage: la valeur doit être un nombre réel\n");
    else if (errno == ENOMEM) std::fprintf(stderr, "telescopage: mémoire épuisée\n");
    else {
      // The prompt ends without a newline: on a terminal the message goes to a line of its own.
      if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
      std::fprintf(stderr, "telescopage: fin de l'entrée avant la valeur\n");
    }
    return false;
  }
  return true;
}

// The decimals of `reel` as an integer with its sign; `compte` receives how many there are. They
// come from the shortest text that reads back as `reel`: multiplying the binary32 value by ten
// would bring out the digits of its binary approximation, 0.1 giving 100000001.
int decimales(float reel, int& compte) {
  // The nearest text with 45 decimals reads back as any binary32 value, the smallest (2^-149) as
  // 1e-45: the search ends there at the latest, and the text, ten digits and a sign at most
  // before the point, fits.
  char texte[64];
  // Only at a power of two (a mantissa of 0.5) can a value's neighbours be unequally far, the
  // one above twice as far as the one below: there alone the next decimal away from zero may
  // read back where the nearest one does not (2^-96 for one).
  int exposant = 0;
  const bool puissance = std::frexp(std::fabs(reel), &exposant) == 0.5f;
  int precision = 0;
  for (; precision <= 45; ++precision) {
    std::snprintf(texte, sizeof texte, "%.*f", precision, static_cast<double>(reel));
    if (std::strtof(texte, nullptr) == reel) break;
    if (!puissance) continue;
    const double pas = std::copysign(std::pow(10.0, -precision), static_cast<double>(reel));
    std::snprintf(texte, sizeof texte, "%.*f", precision, static_cast<double>(reel) + pas);
    if (std::strtof(texte, nullptr) == reel) break;
  }
  compte = 0;
  if (precision == 0) return 0;  // a whole number
  // At most nine significant digits in a binary32 value: they fit an int.
  const char* const apres_point = std::strchr(texte, '.') + 1;
  const int valeur = std::atoi(apres_point);
  // The zeros in front of the digits count too, or 0.05 would read back as 0.5.
  compte = static_cast<int>(std::strspn(apres_point, "0")) + static_cast<int>(std::log10(static_cast<double>(valeur)) + 1.0);
  return reel < 0.0f ? -valeur : valeur;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("rentrez un réel :");
  float reel = 0.0f;
  if (!lire(reel)) return 1;

  if (std::isnan(reel)) {
    std::fprintf(stderr, "telescopage: la valeur lue n'est pas un nombre (NaN) : elle n'a pas de partie entière\n");
    return 1;
  }
  if (std::isinf(reel)) {
    std::fprintf(stderr, "telescopage: la valeur lue est infinie : elle n'a pas de partie entière\n");
    return 1;
  }
  const double tronque = std::trunc(static_cast<double>(reel));
  if (tronque < -2147483648.0 || tronque > 2147483647.0) {
    std::fprintf(stderr, "telescopage: la partie entière de la valeur lue doit être comprise entre -2147483648 et 2147483647\n");
    return 1;
  }
  const int entier = static_cast<int>(tronque);
  int compte = 0;
  const int chiffres = decimales(reel, compte);
  std::printf(" L'écriture scientifique de ce réel est : %d x %d10^-%d", entier, chiffres, compte);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "telescopage: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
