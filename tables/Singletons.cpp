// Singletons: a table of distinct integers.
//
// Asks how many integers to enter, then asks for each position in turn; a value already in the
// table is refused without a word and the same position is asked again. Prints the table as one
// line of values between two border lines, the last one without a newline.
//
// Standard input goes through a buffer of the program's own, so that standard output is flushed
// exactly when the program has used every byte received and must wait for more: whoever answers
// the prompts, someone at a terminal or a program on two pipes, sees each one before the program
// waits, and a million values piped in cost one flush per buffer filled, not one per value.
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// What has been received on standard input: the bytes not used yet are tampon[debut, fin).
struct Entree {
  char tampon[65536];
  std::size_t debut = 0;
  std::size_t fin = 0;
  int erreur = 0;  // errno of a read that failed, 0 while none has
};

// Reads one integer as "%d" does (white space, a sign, the longest run of digits; the byte after
// it stays for the next read), but refuses a value outside the 32-bit range instead of wrapping
// it. False at the end of the input, on a failed read (which `erreur` then tells: a number cut
// by it is no number), and when no digit comes.
bool lire(Entree& entree, int& valeur) {
  enum { blancs, signe, chiffres } etape = blancs;
  bool negatif = false;
  std::int64_t lu = 0;
  for (;;) {
    if (entree.debut == entree.fin) {
      // Every byte received is used: the program is about to wait, and whoever answers must see
      // the prompt first.
      std::fflush(stdout);
      ssize_t n = 0;
      do n = read(STDIN_FILENO, entree.tampon, sizeof entree.tampon);
      while (n == -1 && errno == EINTR);
      if (n == -1) {
        entree.erreur = errno;
        return false;
      }
      if (n == 0) break;
      entree.debut = 0;
      entree.fin = static_cast<std::size_t>(n);
    }
    const char c = entree.tampon[entree.debut];
    if (etape == blancs && (c == ' ' || (c >= '\t' && c <= '\r'))) {
      ++entree.debut;
      continue;
    }
    if (etape == blancs && (c == '-' || c == '+')) {
      negatif = c == '-';
      etape = signe;
      ++entree.debut;
      continue;
    }
    if (c < '0' || c > '9') break;
    etape = chiffres;
    if (lu <= 2147483648) lu = lu * 10 + (c - '0');  // past that it is out of range anyway
    ++entree.debut;
  }
  if (negatif) lu = -lu;
  if (etape != chiffres || lu < INT32_MIN || lu > INT32_MAX) return false;
  valeur = static_cast<int>(lu);
  return true;
}

// The values of the table, so that a duplicate is found at once: open addressing with linear
// probing in a power of two of places, more than twice as many as the values, so that a probe
// soon meets the value or a free place however spread out the values are. A free place holds
// `libre`; that one value, when it is typed, is remembered by `libre_vu` instead.
struct Vus {
  static constexpr int libre = INT32_MIN;
  std::vector<int> places;
  bool libre_vu = false;
};

// Appends `valeur` to `table` unless it is there already.
void ajoute(std::vector<int>& table, Vus& vus, int valeur) {
  if (valeur == Vus::libre) {
    if (!vus.libre_vu) table.push_back(valeur);
    vus.libre_vu = true;
    return;
  }
  // Where `v` stands in `places`, or the free place where it goes. Multiplied by 2^64 over the
  // golden ratio, the top bits of a value mix all of its bits.
  const auto place = [](const std::vector<int>& places, int v) {
    const std::size_t masque = places.size() - 1;
    std::size_t i = (std::uint64_t{static_cast<std::uint32_t>(v)} * 0x9E3779B97F4A7C15) >>
                    (64 - std::countr_zero(places.size()));
    while (places[i] != Vus::libre && places[i] != v) i = (i + 1) & masque;
    return i;
  };
  if (2 * (table.size() + 1) > vus.places.size()) {
    std::vector<int> anciennes(std::max<std::size_t>(64, 2 * vus.places.size()), Vus::libre);
    anciennes.swap(vus.places);
    for (const int v : anciennes)
      if (v != Vus::libre) vus.places[place(vus.places, v)] = v;
  }
  const std::size_t i = place(vus.places, valeur);
  if (vus.places[i] == valeur) return;
  vus.places[i] = valeur;
  table.push_back(valeur);
}

int main() {
  Entree entree;
  std::printf("Combien d'entiers voulez-vous entrer ? :");
  int compte = 0;
  if (!lire(entree, compte)) {
    if (entree.erreur != 0) {
      std::fprintf(stderr, "Singletons: lecture impossible : %s\n", std::strerror(entree.erreur));
      return 1;
    }
    std::fprintf(stderr, "Singletons: le nombre d'entiers doit être un nombre entier\n");
    return 1;
  }

  // Both grow with the values typed, not with the count, which may be anything.
  std::vector<int> table;
  Vus vus;
  // Output lost (a full disk, a reader gone) ends the questions: nobody sees them any more.
  while (table.size() < static_cast<std::size_t>(compte < 0 ? 0 : compte) && !std::ferror(stdout)) {
    const int position = static_cast<int>(table.size());
    std::printf("Entrez la valeur %d : ", position + 1);
    int valeur = 0;
    if (!lire(entree, valeur)) {
      if (entree.erreur != 0) {
        std::fprintf(stderr, "Singletons: lecture impossible : %s\n", std::strerror(entree.erreur));
        return 1;
      }
      std::fprintf(stderr, "Singletons: la valeur %d doit être un nombre entier\n", position + 1);
      return 1;
    }
    ajoute(table, vus, valeur);
  }

  // The border lines go out a block of pieces at a time: one call a piece would cost more than
  // the rest of the table.
  constexpr std::size_t piece = 6;
  constexpr std::size_t bloc = 64;
  char bordure[piece * bloc];
  for (std::size_t i = 0; i < bloc; ++i) std::memcpy(bordure + i * piece, "+-----", piece);
  for (std::size_t reste = table.size(), n = 0; reste > 0 && !std::ferror(stdout); reste -= n)
    n = std::fwrite(bordure, piece, std::min(reste, bloc), stdout);
  std::putchar('\n');
  for (std::size_t i = 0; i < table.size() && !std::ferror(stdout); ++i) std::printf("%4d  ", table[i]);
  std::putchar('\n');
  for (std::size_t reste = table.size(), n = 0; reste > 0 && !std::ferror(stdout); reste -= n)
    n = std::fwrite(bordure, piece, std::min(reste, bloc), stdout);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Singletons: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
