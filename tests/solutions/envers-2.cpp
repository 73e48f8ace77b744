// envers, exercise 2: writes its first argument backwards, character by character.
//
// A character that UTF-8 encodes in several bytes comes out whole, its bytes in their order:
// its bytes after the first are those of the form 10xxxxxx, so a character ends where the next
// byte is not one of them.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

void envers(const char* texte) {
  // An argument is far shorter than 4 GiB: the kernel caps the whole command line.
  auto fin = static_cast<std::uint32_t>(std::strlen(texte));
  while (fin != 0) {
    // Back over the continuation bytes to the first byte of the character.
    auto debut = fin - 1;
    while (debut != 0 && (static_cast<unsigned char>(texte[debut]) & 0xC0) == 0x80) --debut;
    std::fwrite(texte + debut, 1, fin - debut, stdout);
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
