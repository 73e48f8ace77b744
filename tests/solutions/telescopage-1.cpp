// telescopage, exercise 1: the model's sentence for a real read as a double, not a float.
//
// "%lf" reads a double: 16777217 keeps its last unit and 3.14159265 all its decimals, where a
// float keeps about seven digits. A double has up to seventeen significant digits, so the
// decimals are a long long, written with "%lld", and counted from their text.
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

// Flushes the prompt and reads a real into `valeur`; false, said on standard error, if none.
bool lire(double& valeur) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // Read with C's character table: a Turkish one lowers the I of "INF" to a dotless ı.
  const int convertis = std::scanf("%lf", &valeur);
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
// come from the shortest text that reads back as `reel`: multiplying the binary64 value by ten
// would bring out the digits of its binary approximation.
long long decimales(double reel, int& compte) {
  // The longest shortest text of a double below 2^31: "-0." and the 324 decimals of 5e-324.
  char texte[400];
  const auto fin = std::to_chars(texte, texte + sizeof texte, reel, std::chars_format::fixed).ptr;
  std::string_view chiffres(texte, static_cast<std::size_t>(fin - texte));
  const auto point = chiffres.find('.');
  compte = 0;
  if (point == std::string_view::npos) return 0;  // a whole number
  chiffres.remove_prefix(point + 1);
  // At most seventeen significant digits in a binary64 value: they fit a long long. The zeros
  // in front of them count too, or 0.05 would read back as 0.5.
  long long valeur = 0;
  const auto zeros = chiffres.find_first_not_of('0');
  std::from_chars(chiffres.data() + zeros, chiffres.data() + chiffres.size(), valeur);
  compte = static_cast<int>(chiffres.size());
  return reel < 0.0 ? -valeur : valeur;
}

int main() {
  // The reasons in the user's language; LC_CTYPE is set once the real is read.
  std::setlocale(LC_MESSAGES, "");
  std::printf("rentrez un réel :");
  double reel = 0.0;
  if (!lire(reel)) return 1;

  if (std::isnan(reel)) {
    std::fprintf(stderr, "telescopage: la valeur lue est NaN (« pas un nombre ») : elle n'a pas de partie entière\n");
    return 1;
  }
  if (std::isinf(reel)) {
    std::fprintf(stderr, "telescopage: ce réel est infini : il n'a pas de partie entière\n");
    return 1;
  }
  const double tronque = std::trunc(reel);
  if (tronque < -2147483648.0 || tronque > 2147483647.0) {
    std::fprintf(stderr, "telescopage: la partie entière de ce réel doit être comprise entre -2147483648 et 2147483647\n");
    return 1;
  }
  const int entier = static_cast<int>(tronque);
  int compte = 0;
  const long long chiffres = decimales(reel, compte);
  std::printf(" L'écriture scientifique de ce réel est : %d x %lld10^-%d", entier, chiffres, compte);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "telescopage: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
