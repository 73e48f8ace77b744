// Challenger: lists the top-ten score file, one line per record.
//
// The file holds 7-byte records: a signed 32-bit little-endian score, then a 3-byte name. The
// first eleven records are listed in file order as "%09d %s". The file is only read. Exit
// statuses: 1 when it cannot be opened, 2 when it ends inside a record or cannot be read.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <unistd.h>

// The build names the directory of the installed score file; compiled on its own, the program
// lists the one under the working directory.
#ifndef CHALLENGER_DOSSIER
#define CHALLENGER_DOSSIER "."
#endif

constexpr char chemin[] = CHALLENGER_DOSSIER "/Fichiers/top10";
constexpr int passes = 11;

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::FILE* const fichier = std::fopen(chemin, "r");
  if (fichier == nullptr) {
    // Kept before fputs, fflush and isatty, which may change errno (ENOTTY off a terminal).
    const int erreur = errno;
    std::fputs("accès au fichier impossible !", stdout);
    std::fflush(stdout);
    // The text ends without a newline: on a terminal the reason goes to a line of its own.
    if (isatty(STDOUT_FILENO) && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
    std::fprintf(stderr, "Challenger: %s : %s\n", chemin, std::strerror(erreur));
    return 1;
  }

  bool complet = true;
  for (int passe = 0; passe < passes; ++passe) {
    unsigned char octets[4];
    char nom[4] = {};
    const std::size_t lus = std::fread(octets, 1, sizeof octets, fichier);
    if (lus == 0 && !std::ferror(fichier)) break;
    if (lus != sizeof octets || std::fread(nom, 1, 3, fichier) != 3) {
      complet = false;
      break;
    }
    // Decoded from its bytes, least significant first, whatever the byte order of the machine.
    const std::uint32_t score = std::uint32_t{octets[0]} | std::uint32_t{octets[1]} << 8 |
                                std::uint32_t{octets[2]} << 16 | std::uint32_t{octets[3]} << 24;
    std::printf("%09d %s\n", static_cast<std::int32_t>(score), nom);
  }
  if (!complet) {
    if (std::ferror(fichier))
      std::fprintf(stderr, "Challenger: lecture de %s impossible : %s\n", chemin, std::strerror(errno));
    else
      std::fprintf(stderr, "Challenger: le fichier %s se termine au milieu d'un enregistrement\n", chemin);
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
