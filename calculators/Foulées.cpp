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

constexpr int tour = 192;
constexpr int demi = 95;  // a rest above this is half a lap

int main() {
  // The system's reasons for a failure in the user's language, its characters too (LC_CTYPE);
  // numbers are still read and written as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("Entrez une distance en mètres : ");
  std::fflush(stdout);
  // Read into long long, 64 bits on every machine (long is only 32 on i386 and armhf), then
  // checked: "%d" would silently wrap a distance outside the 32-bit range.
  long long lu = 0;
  errno = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Foulées: lecture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  // The C library keeps every digit of a number in memory: a long enough one can exhaust it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Foulées: mémoire épuisée\n");
    return 1;
  }
  if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
    // A number that was read is outside the range: say which range.
    const char* const plage = convertis == 1 ? " de -2147483648 à 2147483647" : "";
    std::fprintf(stderr, "Foulées: la distance doit être un nombre entier%s\n", plage);
    return 1;
  }
  const int distance = static_cast<int>(lu);
  const int tours = distance / tour;
  const int reste = distance - tours * tour;

  if (reste > demi) {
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
