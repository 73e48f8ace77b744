// Monnaie: the change on a purchase of 5.49, in coins of 2, of twenty cents and of one cent.
//
// Reads the amount paid and counts the coins greedily, largest first. The amounts are binary32
// values and every operation on them is rounded on its own: 8.11 is paid as 261.99993... cents,
// so its last cent is lost, and the counts written follow from that rounding.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

constexpr float centimes = 100.0f;
constexpr float prix = 549.0f;
constexpr float piece2 = 200.0f;
constexpr float vingt = 20.0f;
constexpr float un = 1.0f;
// Past 2^32 cents, taking 200 away from a binary32 value gives the same value back: the first
// loop would never end.
constexpr float plafond = 4294967296.0f;

int main() {
  // The system's reasons for a failure in the user's language, its characters too (LC_CTYPE);
  // numbers are still read and written as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("Combien avez vous payé ? :");
  std::fflush(stdout);
  float paye = 0.0f;
  errno = 0;
  const int convertis = std::scanf("%f", &paye);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Monnaie: lecture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  // The C library keeps every digit of a number in memory: a long enough one can exhaust it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Monnaie: mémoire épuisée\n");
    return 1;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "Monnaie: le montant payé doit être un nombre réel\n");
    return 1;
  }

  float reste = paye * centimes;  // rounded to binary32 here, before the subtraction
  reste = reste - prix;
  if (reste > plafond) {
    std::fprintf(stderr, "Monnaie: le montant payé est trop grand pour compter les pièces\n");
    return 1;
  }

  // A NaN remainder passes none of these comparisons and gives back no coin.
  int deux = 0;
  while (reste >= piece2) {
    ++deux;
    reste = reste - piece2;
  }
  // Strictly above twenty, where the other two loops take a coin at exactly its value: the
  // program's own rule, kept on purpose, so exactly 20 cents left are paid in cents.
  int vingtaines = 0;
  while (reste > vingt) {
    ++vingtaines;
    reste = reste - vingt;
  }
  int uns = 0;
  while (reste >= un) {
    ++uns;
    reste = reste - un;
  }

  std::printf("nombre de piece de 2 à rendre : %d\n", deux);
  std::printf("nombre de piece de vingt centimes à rendre %d\n", vingtaines);
  std::printf("nombre de piece de un à rendre : %d\n", uns);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Monnaie: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
