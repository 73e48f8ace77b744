// envers: writes its first argument backwards, byte by byte, then a newline.
//
// The reversal is of bytes, not of characters: a character that UTF-8 encodes in several bytes
// comes out with its bytes reversed.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

void envers(const char* texte) {
  // An argument is far shorter than 4 GiB: the kernel caps the whole command line.
  for (auto position = static_cast<std::uint32_t>(std::strlen(texte)); position != 0; --position)
    std::putchar(static_cast<unsigned char>(texte[position - 1]));
  std::putchar('\n');
}

int main(int argc, char* argv[]) {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const bool donne = argc >= 2;
  if (donne) envers(argv[1]);
  else std::printf("usage : %s <texte>\n", argc > 0 ? argv[0] : "envers");

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "envers: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return donne ? 0 : 1;
}
