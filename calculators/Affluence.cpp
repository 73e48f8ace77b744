// Affluence: the average number of visitors from Monday to Friday.
//
// Asks for each day's count in turn, adds the five counts with 32-bit wrap-around, and writes
// their mean divided in binary32, so that 300.2 comes out as 300.200012.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main() {
  // The system's reasons for a failure in the user's language, its characters too (LC_CTYPE);
  // numbers are still read and written as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  constexpr const char* jours[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi"};
  constexpr float nombre = 5.0f;

  // Added as unsigned so that a total beyond the 32-bit range wraps around modulo 2^32 instead
  // of overflowing a signed int.
  std::uint32_t total = 0;
  for (const char* jour : jours) {
    std::printf("Nombre visiteurs %s : ", jour);
    std::fflush(stdout);
    // Read into long long, 64 bits on every machine (long is only 32 on i386 and armhf), then
    // checked: "%d" would silently wrap a count outside the 32-bit range.
    long long visiteurs = 0;
    errno = 0;
    const int convertis = std::scanf("%lld", &visiteurs);
    if (std::ferror(stdin)) {
      std::fprintf(stderr, "Affluence: lecture impossible : %s\n", std::strerror(errno));
      return 1;
    }
    // The C library keeps every digit of a number in memory: a long enough one can exhaust it.
    if (convertis != 1 && errno == ENOMEM) {
      std::fprintf(stderr, "Affluence: mémoire épuisée\n");
      return 1;
    }
    if (convertis != 1 || visiteurs < INT32_MIN || visiteurs > INT32_MAX) {
      // A number that was read is outside the range: say which range.
      const char* const plage = convertis == 1 ? " de -2147483648 à 2147483647" : "";
      std::fprintf(stderr, "Affluence: le nombre de visiteurs du %s doit être un nombre entier%s\n", jour, plage);
      return 1;
    }
    total += static_cast<std::uint32_t>(visiteurs);
  }

  // The total is rounded to binary32 first (beyond 2^24 it may lose units), then divided in
  // binary32: the error of that division shows in the sixth decimal. Each result is a variable
  // of its own: on x87, where the build stores every float variable, that is what rounds it to
  // binary32 before the next operation.
  const float somme = static_cast<float>(static_cast<std::int32_t>(total));
  const float moyenne = somme / nombre;
  std::printf("moyenne d'affluence : %f\n", static_cast<double>(moyenne));

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Affluence: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
