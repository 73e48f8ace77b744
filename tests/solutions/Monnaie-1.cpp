// Monnaie, exercise 1: the amount typed in euros and cents, "8,11", and counted in whole cents.
//
// The cents are an integer: 8,11 is paid as 262 cents exactly and gives back its last cent,
// which the binary32 amount lost. "%d,%d" would read "8,5" as 8 euros and 5 cents: the digits
// after the comma are read as text, and a single digit counts tens.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

constexpr long long prix = 549;
constexpr long long piece2 = 200;
constexpr long long vingt = 20;
constexpr long long un = 1;

// Flushes the prompt and reads "euros" or "euros,cents" into `centimes`; false, said on
// standard error, if no amount came.
bool lire(long long& centimes) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // The sign is read on its own: "-0,50" keeps no sign in its euros.
  char signe[2] = {};
  int convertis = std::scanf(" %1[-+]", signe);
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long euros = 0;
  if (convertis != EOF) convertis = std::scanf("%lld", &euros);
  char virgule[2] = {};
  char chiffres[3] = {};
  if (convertis == 1 && std::scanf("%1[,]", virgule) == 1) convertis = std::scanf("%2[0-9]", chiffres);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Monnaie: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Monnaie: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1 || euros < 0) {
    std::fprintf(stderr, "Monnaie: le montant payé doit s'écrire en euros et centimes, comme 8,11\n");
    return false;
  }
  if (euros > INT32_MAX) {
    std::fprintf(stderr, "Monnaie: les euros doivent être un entier compris entre 0 et 2147483647\n");
    return false;
  }
  // "8,5" is 8 euros 50: a single digit after the comma counts tens.
  const int dizaines = chiffres[0] - '0';
  const int unites = chiffres[1] != 0 ? chiffres[1] - '0' : 0;
  const long long cents = chiffres[0] != 0 ? dizaines * 10 + unites : 0;
  centimes = euros * 100 + cents;
  if (signe[0] == '-') centimes = -centimes;
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("Combien avez vous payé ? :");
  long long paye = 0;
  if (!lire(paye)) return 1;

  long long reste = paye - prix;
  int deux = 0;
  while (reste >= piece2) {
    ++deux;
    reste = reste - piece2;
  }
  // Strictly above twenty, as in the model: exactly 20 cents left are paid in cents.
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
