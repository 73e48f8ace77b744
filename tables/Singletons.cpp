// Singletons: a table of distinct integers.
//
// Asks how many integers to enter, then asks for each position in turn; a value already in the
// table is refused without a word and the same position is asked again. Prints the table as one
// line of values between two border lines, the last one without a newline.
//
// A million values may be piped in: the reads, the prompts and the cells are done by hand rather
// than through scanf and printf, whose parsing of the format would cost more than all the rest
// of such a run.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory_resource>
#include <unordered_map>
#include <vector>

// Reads one integer as "%d" does (white space, a sign, the longest run of digits; the byte after
// it stays unread), but refuses a value outside the 32-bit range instead of wrapping it.
// The program has one thread: its streams need no lock.
bool lire(int& valeur) {
  int c = getc_unlocked(stdin);
  while (c == ' ' || c == '\n' || c == '\t' || c == '\v' || c == '\f' || c == '\r') c = getc_unlocked(stdin);
  const bool negatif = c == '-';
  if (c == '-' || c == '+') c = getc_unlocked(stdin);
  long long lu = 0;
  bool chiffres = false;
  for (; c >= '0' && c <= '9'; c = getc_unlocked(stdin)) {
    chiffres = true;
    if (lu <= 2147483648LL) lu = lu * 10 + (c - '0');  // past that it is too large anyway
  }
  if (c != EOF) std::ungetc(c, stdin);
  if (negatif) lu = -lu;
  if (!chiffres || lu < -2147483648LL || lu > 2147483647LL) return false;
  valeur = static_cast<int>(lu);
  return true;
}

// Writes "+-----" `compte` times, a block of pieces at a time rather than one call a piece.
void bordure(int compte) {
  constexpr std::size_t piece = 6;
  char bloc[64 * piece];
  for (std::size_t i = 0; i < sizeof bloc; i += piece) std::memcpy(bloc + i, "+-----", piece);
  for (; compte > 0; compte -= 64)
    fwrite_unlocked(bloc, piece, static_cast<std::size_t>(std::min(compte, 64)), stdout);
}

int main() {
  // A flush is a system call: made for every value of a piped run it would cost more than the
  // run. The prompts need it only where someone types or watches: on a terminal at either end.
  const bool terminal = isatty(STDIN_FILENO) == 1 || isatty(STDOUT_FILENO) == 1;

  std::printf("Combien d'entiers voulez-vous entrer ? :");
  std::fflush(stdout);
  int compte = 0;
  if (!lire(compte)) {
    std::fprintf(stderr, "Singletons: le nombre d'entiers doit être un nombre entier\n");
    return 1;
  }

  // The table grows with the values actually typed, not with the count, which may be anything.
  // Beside it, one bit per value already taken finds a duplicate without going through the
  // table: each entry of the map holds the bits of 64 neighbouring values, so values typed
  // close together share entries. The entries come from a pool released at once at the end.
  std::vector<int> table;
  std::pmr::monotonic_buffer_resource reserve;
  std::pmr::unordered_map<int, std::uint64_t> vus(&reserve);
  char invite[40] = "Entrez la valeur ";
  char* const numero = invite + std::strlen(invite);
  while (static_cast<long>(table.size()) < compte) {
    const int position = static_cast<int>(table.size());
    char* const fin = std::copy_n(" : ", 3, std::to_chars(numero, invite + sizeof invite, position + 1).ptr);
    fwrite_unlocked(invite, 1, static_cast<std::size_t>(fin - invite), stdout);
    if (terminal) std::fflush(stdout);
    int valeur = 0;
    if (!lire(valeur)) {
      std::fprintf(stderr, "Singletons: la valeur %d doit être un nombre entier\n", position + 1);
      return 1;
    }
    std::uint64_t& voisins = vus[valeur >> 6];
    const std::uint64_t bit = std::uint64_t{1} << (valeur & 63);
    if ((voisins & bit) != 0) continue;
    voisins |= bit;
    table.push_back(valeur);
  }

  bordure(compte);
  std::putchar('\n');
  for (const int valeur : table) {
    // "%4d  ": right-aligned in four columns, then two spaces.
    char cellule[16] = "    ";
    char* const debut = cellule + 4;
    char* const fin = std::to_chars(debut, cellule + sizeof cellule - 2, valeur).ptr;
    const char* const gauche = std::min(debut, fin - 4);
    fwrite_unlocked(gauche, 1, static_cast<std::size_t>(std::copy_n("  ", 2, fin) - gauche), stdout);
  }
  std::putchar('\n');
  bordure(compte);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Singletons: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
