// envers, exercise 1: writes the words of its first argument in reverse order, then a newline.
//
// The words are the pieces between spaces, written from the last to the first with one space
// between them; each word keeps its bytes in order, so its accents stay whole.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

void envers(const char* texte) {
  // An argument is far shorter than 4 GiB: the kernel caps the whole command line.
  auto fin = static_cast<std::uint32_t>(std::strlen(texte));
  bool premier = true;
  while (fin != 0) {
    // Spaces after the word, then the word's first byte.
    while (fin != 0 && texte[fin - 1] == ' ') --fin;
    auto debut = fin;
    while (debut != 0 && texte[debut - 1] != ' ') --debut;
    if (debut == fin) break;
    if (!premier) std::putchar(' ');
    std::fwrite(texte + debut, 1, fin - debut, stdout);
    premier = false;
    fin = debut;
  }
  std::putchar('\n');
}

int main(int argc, char* argv[]) {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const bool texte = argc >= 2;
  if (texte) envers(argv[1]);
  else std::printf("usage : %s <texte>\n", argc > 0 ? argv[0] : "envers");

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "envers: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return texte ? 0 : 1;
}
