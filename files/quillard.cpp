// quillard: copies standard input, byte for byte, into the file named on the command line.
//
// Works on descriptors only: before each read the prompt goes straight to descriptor 1, a chunk
// of at most 256 bytes is read from descriptor 0 and written whole to the file, until the end of
// the input. Exit statuses: 1 without a file name, 2 when the file cannot be opened, 3 when the
// file cannot be written, 4 when standard input cannot be read.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstddef>
#include <cstdio>

constexpr std::size_t morceau = 256;
constexpr char invite[] = "Numb --> ";

// Opens the file `nom` on a descriptor above the standard ones and empties it; -1 if it cannot,
// errno saying why.
int ouvrir(const char* nom) {
  // Not emptied yet (no O_TRUNC): the old bytes go only once the descriptor is one the file
  // keeps, so that a failure before that leaves them in place.
  int fichier = open(nom, O_WRONLY | O_CREAT, 0600);
  if (fichier == -1) return -1;
  // Started with a standard descriptor closed, open hands out that number: the prompts or the
  // messages would then go into the file. It moves to a number above 2, and the low one is
  // closed before anything is said, the errno of the move kept for the message.
  if (fichier <= STDERR_FILENO) {
    const int au_dessus = fcntl(fichier, F_DUPFD, STDERR_FILENO + 1);
    // No number above 2 allowed (a limit of 3 descriptors): F_DUPFD says EINVAL, told as EMFILE.
    const int erreur = errno == EINVAL ? EMFILE : errno;
    close(fichier);
    if (au_dessus == -1) {
      errno = erreur;
      return -1;
    }
    fichier = au_dessus;
  }
  // A pipe or a device has nothing to empty: ftruncate says EINVAL there, as O_TRUNC says nothing.
  if (ftruncate(fichier, 0) == -1 && errno != EINVAL) return -1;
  return fichier;
}

// Writes the `n` bytes of `octets` into the file, all of them; false if a write fails, errno
// saying why.
bool ecrire(int fichier, const char* octets, ssize_t n) {
  // A write may store fewer bytes than asked (a signal, a nearly full disk): the rest is written
  // again until all of it is in the file.
  for (ssize_t ecrits = 0; ecrits < n;) {
    const ssize_t r = write(fichier, octets + ecrits, static_cast<std::size_t>(n - ecrits));
    if (r == -1 && errno == EINTR) continue;
    if (r == -1) return false;
    ecrits += r;
  }
  return true;
}

int main(int argc, char* argv[]) {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  // A prompt that nobody reads any more (the reader of standard output gone) must not end the
  // copy, and a file past the size limit is a failed write like any other: both signals would
  // kill the program where a failed call can be told and reported.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    std::fprintf(stderr, "Usage: %s <file>\n", argc > 0 ? argv[0] : "quillard");
    return 1;
  }
  const int fichier = ouvrir(argv[1]);
  if (fichier == -1) {
    std::perror("Opening file failed !");
    return 2;
  }

  char tampon[morceau];
  for (;;) {
    // The prompt is only shown to whoever types: a failure to show it stops nothing. The result
    // is kept all the same, as glibc insists it is used.
    [[maybe_unused]] const ssize_t montre = write(STDOUT_FILENO, invite, sizeof invite - 1);
    ssize_t lus = 0;
    do {
      lus = read(STDIN_FILENO, tampon, sizeof tampon);
    } while (lus == -1 && errno == EINTR);
    if (lus == 0) break;
    if (lus == -1) {
      std::perror("reading failed");
      return 4;
    }
    if (!ecrire(fichier, tampon, lus)) {
      std::perror("writing failed");
      return 3;
    }
  }
  // Some file systems report a failed write only when the file is closed.
  if (close(fichier) == -1) {
    std::perror("writing failed");
    return 3;
  }
  return 0;
}
