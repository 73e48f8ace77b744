// Debordement: what an integer becomes once stored in a char.
//
// Reads an integer and writes the byte that its low eight bits make, then a newline: 321 and
// -191 both give "A". The byte is written raw, NUL and bytes above 127 included.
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
  std::printf("Entrez un entier : ");
  std::fflush(stdout);
  // Read into long long, 64 bits on every machine (long is only 32 on i386 and armhf), then
  // checked: "%d" would silently wrap a value outside the 32-bit range.
  long long lu = 0;
  errno = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Debordement: lecture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  // The C library keeps every digit of a number in memory: a long enough one can exhaust it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Debordement: mémoire épuisée\n");
    return 1;
  }
  if (convertis != 1 || lu < INT32_MIN || lu > INT32_MAX) {
    // A number that was read is outside the range: say which range.
    const char* const plage = convertis == 1 ? " de -2147483648 à 2147483647" : "";
    std::fprintf(stderr, "Debordement: la valeur doit être un nombre entier%s\n", plage);
    return 1;
  }
  // Keeps the low 8 bits, as a signed value from -128 to 127 (modulo 256 since C++20).
  const char caractere = static_cast<char>(lu);
  std::printf("%c\n", caractere);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Debordement: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
