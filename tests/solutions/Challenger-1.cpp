// Challenger, exercise 1: lists the top-ten score file from the best score to the lowest.
//
// The first eleven records are read whole, then sorted by score, the highest first; equal
// scores keep their order in the file. The scores are compared as signed numbers, so -42 comes
// after 0. Exit statuses as the model's.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The build names the directory of the installed score file; compiled on its own, the program
// lists the one under the working directory.
#ifndef CHALLENGER_DOSSIER
#define CHALLENGER_DOSSIER "."
#endif

constexpr char chemin[] = CHALLENGER_DOSSIER "/Fichiers/top10";
constexpr int passes = 11;

struct Enregistrement {
  std::int32_t score;
  char nom[4];
};

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::FILE* const fichier = std::fopen(chemin, "r");
  if (fichier == nullptr) {
    const int erreur = errno;
    std::fputs("accès au fichier impossible !", stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "Challenger: %s : %s\n", chemin, std::strerror(erreur));
    return 1;
  }

  bool entier = true;
  Enregistrement liste[passes] = {};
  int lus_en_tout = 0;
  for (int passe = 0; passe < passes; ++passe) {
    unsigned char score[4];
    char nom[4] = {};
    const std::size_t lus = std::fread(score, 1, sizeof score, fichier);
    if (lus == 0 && !std::ferror(fichier)) break;
    if (lus != sizeof score || std::fread(nom, 1, 3, fichier) != 3) {
      entier = false;
      break;
    }
    // Decoded from its bytes, least significant first, whatever the byte order of the machine.
    const std::uint32_t octets = std::uint32_t{score[0]} | std::uint32_t{score[1]} << 8 |
                                 std::uint32_t{score[2]} << 16 | std::uint32_t{score[3]} << 24;
    liste[passe].score = static_cast<std::int32_t>(octets);
    std::memcpy(liste[passe].nom, nom, sizeof nom);
    ++lus_en_tout;
  }
  if (!entier) {
    if (std::ferror(fichier))
      std::fprintf(stderr, "Challenger: lecture de %s impossible : %s\n", chemin, std::strerror(errno));
    else
      std::fprintf(stderr, "Challenger: %s s'arrête au milieu d'un enregistrement\n", chemin);
    std::fclose(fichier);
    return 2;
  }
  std::fclose(fichier);

  std::stable_sort(liste, liste + lus_en_tout,
                   [](const Enregistrement& a, const Enregistrement& b) { return a.score > b.score; });
  for (int i = 0; i < lus_en_tout; ++i) std::printf("%09d %s\n", liste[i].score, liste[i].nom);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Challenger: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
