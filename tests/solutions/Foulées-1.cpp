// Foulées, exercise 1: how many laps of a track of any length a distance makes.
//
// Reads the length of the track, then a distance, in whole metres, and writes the model's
// sentence. What is left counts as a half lap when it is at least half the track: twice the rest
// against the length, since length / 2 in integers takes 12 for half of 25 metres.
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Flushes the prompt and reads an integer, `sujet`, into `valeur`; false, said on standard
// error, if none.
bool lire(int& valeur, const char* sujet) {
  // Cleared for scanf's ENOMEM, unless a write has failed: that reason is the one reported.
  if (!std::ferror(stdout)) errno = 0;
  std::fflush(stdout);
  // Read wider than an int, then checked: "%d" would wrap a number outside the range silently.
  long long lu = 0;
  const int convertis = std::scanf("%lld", &lu);
  if (std::ferror(stdin)) {
    std::fprintf(stderr, "Foulées: lecture impossible : %s\n", std::strerror(errno));
    return false;
  }
  // scanf keeps every digit in memory: a long enough number exhausts it.
  if (convertis != 1 && errno == ENOMEM) {
    std::fprintf(stderr, "Foulées: mémoire épuisée\n");
    return false;
  }
  if (convertis != 1) {
    std::fprintf(stderr, "Foulées: %s doit être un entier\n", sujet);
    return false;
  }
  if (lu < INT32_MIN || lu > INT32_MAX) {
    std::fprintf(stderr, "Foulées: %s doit être un entier compris entre -2147483648 et 2147483647\n", sujet);
    return false;
  }
  valeur = static_cast<int>(lu);
  return true;
}

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  std::printf("Entrez la longueur de la piste en mètres : ");
  int tour = 0;
  if (!lire(tour, "la longueur de la piste")) return 1;
  // A track of no length would be a division by zero.
  if (tour <= 0) {
    std::fprintf(stderr, "Foulées: la longueur de la piste doit être un entier positif\n");
    return 1;
  }
  std::printf("Entrez une distance en mètres : ");
  int distance = 0;
  if (!lire(distance, "la distance")) return 1;

  const int tours = distance / tour;
  const int reste = distance - tours * tour;
  // Twice the rest, in long long: 2 x 2147483646 does not fit an int.
  if (2LL * reste >= tour) {
    if (tours > 1) std::printf("vous avez effectué %d tours et demi\n", tours);
    else if (tours == 1) std::puts("Vous avez éffectué 1 tour et demi");
    else if (tours == 0) std::puts("Vous n'avez effectué un demi tour");
  } else {
    // Three separate tests: a negative lap count passes none of them.
    if (tours > 1) std::printf("vous avez effectué %d tours\n", tours);
    if (tours == 1) std::puts("Vous avez éffectué 1 tour");
    if (tours == 0) std::puts("Vous n'avez pas efféctué un tour");
  }

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Foulées: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
