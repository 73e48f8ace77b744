// Monnaie: the change on a purchase of 5.49, in coins of 2, of twenty cents and of one cent.
//
// Reads the amount paid and counts the coins greedily, largest first. The amounts are binary32
// values and every operation on them is rounded on its own: 8.11 is paid as 261.99993... cents,
// so its last cent is lost, and the counts written follow from that rounding.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include <unistd.h>

constexpr float centimes_par_unite = 100.0f;
constexpr float prix = 549.0f;
constexpr float deux_unites = 200.0f;
constexpr float vingt_centimes = 20.0f;
constexpr float un_centime = 1.0f;
// Past 2^32 cents, taking 200 away from a binary32 value gives the same value back: the first
// loop would never end.
constexpr float plafond = 4294967296.0f;

// Flushes the prompt and reads a real into `valeur`; false, said on standard error, if the
// prompt is lost or no real comes.
bool lire(float& valeur) {
  // A question nobody sees is not asked on: the run ends with the reason of the lost write.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Monnaie: écriture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf matches inf and nan through the character table, and a Turkish one lowers the I of
  // INF to a dotless ı: the read runs with C's table, then the user's comes back for the
  // reasons, with the read's errno, which setlocale may change.
  std::setlocale(LC_CTYPE, "C");
  // scanf keeps every digit in memory and leaves ENOMEM when they fill it, even where the input
  // ends right after them and the end flag is set too.
  errno = 0;
  const int convertis = std::scanf("%f", &valeur);
  const int raison = errno;
  std::setlocale(LC_CTYPE, "");
  errno = raison;
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Monnaie: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // No number: text that is none, digits that filled the memory, or the end of the input.
  if (convertis != 1) {
    if (convertis == 0) std::fprintf(stderr, "Monnaie: le montant payé doit être un nombre réel\n");
    else if (errno == ENOMEM) std::fprintf(stderr, "Monnaie: mémoire épuisée\n");
    else {
      // The prompt ends without a newline: on a terminal the message goes to a line of its own.
      if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
      std::fprintf(stderr, "Monnaie: fin de l'entrée avant le montant payé\n");
    }
    return false;
  }
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("Combien avez vous payé ? :");
  float paye = 0.0f;
  if (!lire(paye)) return 1;

  float reste = paye * centimes_par_unite;  // rounded to binary32 here, before the subtraction
  reste = reste - prix;
  if (reste > plafond) {
    std::fprintf(stderr, "Monnaie: le montant payé est trop grand pour que les pièces soient comptées\n");
    return 1;
  }

  // A NaN remainder passes none of these comparisons and gives back no coin.
  int pieces_de_2 = 0;
  while (reste >= deux_unites) {
    ++pieces_de_2;
    reste = reste - deux_unites;
  }
  // Strictly above twenty, where the other two loops take a coin at exactly its value: the
  // program's own rule, kept on purpose, so exactly 20 cents left are paid in cents.
  int pieces_de_20 = 0;
  while (reste > vingt_centimes) {
    ++pieces_de_20;
    reste = reste - vingt_centimes;
  }
  int pieces_de_1 = 0;
  while (reste >= un_centime) {
    ++pieces_de_1;
    reste = reste - un_centime;
  }

  std::printf("nombre de piece de 2 à rendre : %d\n", pieces_de_2);
  std::printf("nombre de piece de vingt centimes à rendre %d\n", pieces_de_20);
  std::printf("nombre de piece de un à rendre : %d\n", pieces_de_1);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Monnaie: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
