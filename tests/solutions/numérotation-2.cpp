// numérotation, exercise 2: lists the file "tkt" with a number before each line, not each piece.
//
// The file is still read in pieces of at most 79 bytes; a number is written only before the
// first piece of a line, that is after a piece that ended with a newline.
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

constexpr char nom[] = "tkt";

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::FILE* const fichier = std::fopen(nom, "r");
  if (fichier == nullptr) {
    std::fprintf(stderr, "numérotation: %s : %s\n", nom, std::strerror(errno));
    return 1;
  }

  char morceau[80];
  // Counted in long long: a file of 2^31 pieces would overflow an int.
  long long numero = 1;
  bool debut = true;
  while (std::fgets(morceau, sizeof morceau, fichier) != nullptr && !std::ferror(stdout)) {
    if (debut) std::printf("%lld-", numero++);
    std::fputs(morceau, stdout);
    // A piece without a newline is a line of more than 79 bytes, or the file's last one.
    debut = std::strchr(morceau, '\n') != nullptr;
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
