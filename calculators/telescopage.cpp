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

// Flushes the prompt and reads a real into `valeur`; false, said on standard error, if none.
bool lire(float& valeur) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // Read with C's character table: a Turkish one lowers the I of "INF" to a dotless ı.
  const int convertis = std::scanf("%f", &valeur);
  const int raison = errno;
  std::setlocale(LC_CTYPE, "");  // the user's characters from here on, for the reasons
  errno = raison;
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "telescopage: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "telescopage: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "telescopage: la valeur doit être un nombre réel\n");
    return false;
  }
  return true;
}

// The decimals of `reel` as an integer with its sign; `compte` receives how many there are. They
// come from the shortest text that reads back as `reel`: multiplying the binary32 value by ten
// would bring out the digits of its binary approximation, 0.1 giving 100000001.
int decimales(float reel, int& compte) {
  char texte[64];
  const auto fin = std::to_chars(texte, texte + sizeof texte, reel, std::chars_format::fixed).ptr;
  std::string_view chiffres(texte, static_cast<std::size_t>(fin - texte));
  const auto point = chiffres.find('.');
  compte = 0;
  if (point == std::string_view::npos) return 0;  // a whole number
  chiffres.remove_prefix(point + 1);
  // At most nine significant digits in a binary32 value: they fit an int.
  int valeur = 0;
  std::from_chars(chiffres.data(), chiffres.data() + chiffres.size(), valeur);
  // The zeros in front of the digits count too, or 0.05 would read back as 0.5.
  const auto zeros = chiffres.find_first_not_of('0');
  compte = static_cast<int>(zeros) + static_cast<int>(std::log10(static_cast<double>(valeur)) + 1.0);
  return reel < 0.0f ? -valeur : valeur;
}

int main() {
  // The reasons in the user's language; LC_CTYPE is set once the real is read.
  std::setlocale(LC_MESSAGES, "");
  std::printf("rentrez un réel :");
  float reel = 0.0f;
  if (!lire(reel)) return 1;

  if (std::isnan(reel)) {
    std::fprintf(stderr, "telescopage: la valeur lue est NaN (« pas un nombre ») : elle n'a pas de partie entière\n");
    return 1;
  }
  if (std::isinf(reel)) {
    std::fprintf(stderr, "telescopage: ce réel est infini : il n'a pas de partie entière\n");
    return 1;
  }
  const double tronque = std::trunc(static_cast<double>(reel));
  if (tronque < -2147483648.0 || tronque > 2147483647.0) {
    std::fprintf(stderr, "telescopage: la partie entière de ce réel doit être comprise entre -2147483648 et 2147483647\n");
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
