// Debordement: what an integer becomes once stored in a char.
//
// Reads an integer and writes the byte that its low eight bits make, then a newline: 321 and
// -191 both give "A". The byte is written raw, NUL and bytes above 127 included.
#include <cerrno>
#include <cstdio>
#include <cstring>

int main() {
  std::printf("Entrez un entier : ");
  std::fflush(stdout);
  // Read wider than int: "%d" would silently wrap a value outside the 32-bit range.
  long lu = 0;
  if (std::scanf("%ld", &lu) != 1 || lu < -2147483648L || lu > 2147483647L) {
    std::fprintf(stderr, "Debordement: un nombre entier était attendu\n");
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
