// telescopage: a real written back as its integer part and the digits of its fraction.
//
// Reads a binary32 real and writes " L'écriture scientifique de ce réel est : E x F10^-N", where
// E is the real truncated toward zero, F the decimals of the real as an integer with its sign,
// and N the number of those decimals, so that E + F x 10^-N reads back as the real.
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

// The decimals of the shortest fixed-notation text that reads back as `reel`, as an integer
// with the sign of `reel`; `compte` receives how many decimals there are.
int decimales(float reel, int& compte) {
  char texte[64];
  const auto fin = std::to_chars(texte, texte + sizeof texte, reel, std::chars_format::fixed).ptr;
  const std::string_view ecrit(texte, static_cast<std::size_t>(fin - texte));
  const auto point = ecrit.find('.');
  std::string_view chiffres = ecrit;
  chiffres.remove_prefix(point == std::string_view::npos ? ecrit.size() : point + 1);
  const auto zeros = chiffres.find_first_not_of('0');
  if (zeros == std::string_view::npos) {
    compte = 0;
    return 0;
  }
  // A binary32 value never needs more than nine significant digits: they fit an int.
  int valeur = 0;
  std::from_chars(chiffres.data() + zeros, chiffres.data() + chiffres.size(), valeur);
  // The decimal logarithm counts the significant digits; the zeros in front of them count too,
  // or 0.05 would read back as 0.5.
  compte = static_cast<int>(zeros) + static_cast<int>(std::log10(static_cast<double>(valeur)) + 1.0);
  return reel < 0.0f ? -valeur : valeur;
}

int main() {
  // The system's reasons for a failure in the user's language, its characters too (LC_CTYPE);
  // numbers are still read and written as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("rentrez un réel :");
  std::fflush(stdout);
  float reel = 0.0f;
  errno = 0;
  const int convertis = std::scanf("%f", &reel);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "telescopage: lecture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  // The C library keeps every digit of a number in memory: a long enough one can exhaust it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "telescopage: mémoire épuisée\n");
    return 1;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "telescopage: la valeur doit être un nombre réel\n");
    return 1;
  }
  if (std::isnan(reel)) {
    std::fprintf(stderr, "telescopage: ce réel n'est pas un nombre (NaN) : il n'a pas de partie entière\n");
    return 1;
  }
  if (std::isinf(reel)) {
    std::fprintf(stderr, "telescopage: ce réel est infini : il n'a pas de partie entière\n");
    return 1;
  }
  const double tronque = std::trunc(static_cast<double>(reel));
  if (tronque < -2147483648.0 || tronque > 2147483647.0) {
    std::fprintf(stderr, "telescopage: la partie entière de ce réel doit être de -2147483648 à 2147483647\n");
    return 1;
  }
  const int entier = static_cast<int>(tronque);
  // Exact in binary32: the integer part of a real in this range is itself a binary32 value.
  const float fraction = reel - static_cast<float>(entier);

  int compte = 0;
  const int chiffres = fraction == 0.0f ? 0 : decimales(reel, compte);
  std::printf(" L'écriture scientifique de ce réel est : %d x %d10^-%d", entier, chiffres, compte);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "telescopage: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
