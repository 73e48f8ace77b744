// Challenger, exercise 2: `Challenger NOM SCORE` adds a record at the end of the score file,
// then lists the file as the model does.
//
// The score is written byte by byte, the least significant first: fwrite of the int would write
// the machine's byte order, the other way round on s390x. A name shorter than three bytes is
// padded with zero bytes. Exit statuses: 1 as well for a wrong name or score, or a record that
// cannot be written; the file is then left as it was.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The build names the directory of the installed score file; compiled on its own, the program
// lists the one under the working directory.
#ifndef CHALLENGER_DOSSIER
#define CHALLENGER_DOSSIER "."
#endif

constexpr char chemin[] = CHALLENGER_DOSSIER "/Fichiers/top10";
constexpr int passes = 11;

// Adds the record of `nom` and `texte`, the score as typed, at the end of the score file; false,
// said on standard error, if it cannot.
bool ajouter(const char* nom, const char* texte) {
  if (std::strlen(nom) > 3) {
    std::fprintf(stderr, "Challenger: le nom « %s » a plus de trois octets\n", nom);
    return false;
  }
  char* fin = nullptr;
  errno = 0;
  const long long lu = std::strtoll(texte, &fin, 10);
  if (fin == texte || *fin != '\0' || errno != 0 || lu < INT32_MIN || lu > INT32_MAX) {
    std::fprintf(stderr, "Challenger: le score « %s » doit être un entier compris entre -2147483648 et 2147483647\n", texte);
    return false;
  }
  const auto score = static_cast<std::uint32_t>(lu);
  unsigned char enregistrement[7] = {};
  for (int i = 0; i < 4; ++i) enregistrement[i] = static_cast<unsigned char>(score >> (8 * i));
  std::memcpy(enregistrement + 4, nom, std::strlen(nom));
  std::FILE* const fichier = std::fopen(chemin, "ab");
  if (fichier == nullptr) {
    std::fprintf(stderr, "Challenger: %s : %s\n", chemin, std::strerror(errno));
    return false;
  }
  // A record cut short would shift every record after it: the write and the close are checked.
  const bool ecrit = std::fwrite(enregistrement, 1, sizeof enregistrement, fichier) == sizeof enregistrement;
  if (std::fclose(fichier) != 0 || !ecrit) {
    std::fprintf(stderr, "Challenger: écriture dans %s impossible : %s\n", chemin, std::strerror(errno));
    return false;
  }
  return true;
}

int main(int argc, char* argv[]) {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  if (argc == 2) {
    std::fprintf(stderr, "usage : %s [<nom> <score>]\n", argv[0]);
    return 1;
  }
  if (argc > 2 && !ajouter(argv[1], argv[2])) return 1;
  std::FILE* const fichier = std::fopen(chemin, "r");
  if (fichier == nullptr) {
    const int erreur = errno;
    std::fputs("accès au fichier impossible !", stdout);
    std::fflush(stdout);
    std::fprintf(stderr, "Challenger: %s : %s\n", chemin, std::strerror(erreur));
    return 1;
  }

  bool entier = true;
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
    std::printf("%09d %s\n", static_cast<std::int32_t>(octets), nom);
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

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Challenger: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
