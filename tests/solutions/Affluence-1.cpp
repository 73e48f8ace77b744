// Affluence, exercise 1: the average number of visitors over the seven days of the week.
//
// Asks for each day's count from Monday to Sunday, adds the seven counts with 32-bit
// wrap-around, and writes their mean divided by 7 in binary32: an int divided by 7 would lose
// the decimals, 1 visitor in the week giving 0.000000.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Flushes the prompt and reads the visitors of `jour` into `valeur`; false, said if none came.
bool lire(int& valeur, const char* jour) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Affluence: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Affluence: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "Affluence: le nombre de visiteurs du %s doit être un entier\n", jour);
    return false;
  }
  if (lu < INT32_MIN || lu > INT32_MAX) {
    std::fprintf(stderr, "Affluence: le nombre de visiteurs du %s doit être un entier compris entre -2147483648 et 2147483647\n", jour);
    return false;
  }
  valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  constexpr const char* jours[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
  constexpr float nombre = 7.0f;

  // Added as unsigned, so that a total beyond the 32-bit range wraps around instead of
  // overflowing a signed int.
  std::uint32_t total = 0;
  for (const char* jour : jours) {
    std::printf("Nombre visiteurs %s : ", jour);
    int visiteurs = 0;
    if (!lire(visiteurs, jour)) return 1;
    total += static_cast<std::uint32_t>(visiteurs);
  }

  // The total is rounded to binary32 first (beyond 2^24 it may lose units), then divided in
  // binary32: the error of that division shows in the sixth decimal.
  const float somme = static_cast<float>(static_cast<std::int32_t>(total));
  const float moyenne = somme / nombre;
  std::printf("moyenne d'affluence : %f\n", static_cast<double>(moyenne));

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Affluence: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
