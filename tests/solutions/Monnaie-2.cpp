// Monnaie, exercise 2: exactly twenty cents left are paid with a twenty-cent coin.
//
// The model's second loop takes a coin only above twenty cents; here it takes one from twenty
// cents on, as the other two loops do at their coin's value. The amounts stay binary32 values:
// 8.89 is paid as 340.00006... cents and still gives seven twenty-cent coins.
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
    std::fprintf(stderr, "Monnaie: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Monnaie: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "Monnaie: le montant payé doit être un nombre réel\n");
    return false;
  }
  return true;
}

int main() {
  // The reasons in the user's language; LC_CTYPE is set once the amount is read.
  std::setlocale(LC_MESSAGES, "");
  std::printf("Combien avez vous payé ? :");
  float paye = 0.0f;
  if (!lire(paye)) return 1;

  float reste = paye * centimes;  // rounded to binary32 here, before the subtraction
  reste = reste - prix;
  if (reste > plafond) {
    std::fprintf(stderr, "Monnaie: le montant payé est trop grand pour que les pièces soient comptées\n");
    return 1;
  }

  // A NaN remainder passes none of these comparisons and gives back no coin.
  int deux = 0;
  while (reste >= piece2) {
    ++deux;
    reste = reste - piece2;
  }
  int vingtaines = 0;
  while (reste >= vingt) {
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
