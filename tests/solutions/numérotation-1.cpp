// numérotation, exercise 1: lists the file named on the command line in numbered pieces.
//
// Without an argument it says how it is used, on standard error, and ends with status 1: argv[1]
// is then a null pointer, which fopen must not be given.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  if (argc < 2) {
    std::fprintf(stderr, "usage : %s <fichier>\n", argc > 0 ? argv[0] : "numérotation");
    return 1;
  }
  const char* const nom = argv[1];
  std::FILE* const fichier = std::fopen(nom, "r");
  if (fichier == nullptr) {
    std::fprintf(stderr, "numérotation: %s : %s\n", nom, std::strerror(errno));
    return 1;
  }

  char morceau[80];
  // Counted in long long: a file of 2^31 pieces would overflow an int.
  long long numero = 1;
  while (std::fgets(morceau, sizeof morceau, fichier) != nullptr && !std::ferror(stdout)) {
    std::printf("%lld-%s", numero, morceau);
    ++numero;
  }
  // fgets answers null at the end of the file and on a failed read alike.
  if (std::ferror(fichier)) {
    std::fprintf(stderr, "numérotation: lecture de %s impossible : %s\n", nom, std::strerror(errno));
    std::fclose(fichier);
    return 1;
  }
  std::fclose(fichier);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "numérotation: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
