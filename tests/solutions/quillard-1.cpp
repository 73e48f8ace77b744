// quillard, exercise 1: adds standard input at the end of the file named on the command line.
//
// The file is opened with O_APPEND and is not emptied: its old bytes stay, the new ones follow.
// Without O_APPEND the writes would start at byte 0 and write over the old bytes. Exit statuses
// as the model's.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstddef>
#include <cstdio>

constexpr std::size_t morceau = 256;
constexpr char invite[] = "Numb --> ";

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
  // Every write goes to the end of the file, whatever was there before.
  int fichier = open(argv[1], O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fichier == -1) {
    std::perror("Opening file failed !");
    return 2;
  }
  // Started with a standard descriptor closed, open hands out that number: the prompts (or the
  // error messages) would then be written into the file. The file moves above them.
  if (fichier <= STDERR_FILENO) {
    const int au_dessus = fcntl(fichier, F_DUPFD, STDERR_FILENO + 1);
    close(fichier);
    fichier = au_dessus;
    if (fichier == -1) {
      std::perror("Opening file failed !");
      return 2;
    }
  }

  char tampon[morceau];
  for (;;) {
    // The prompt is only shown to whoever types: a failure to show it stops nothing. (glibc
    // marks write's result as one to use, and g++ does not take a (void) cast for a use.)
    [[maybe_unused]] const ssize_t montre = write(STDOUT_FILENO, invite, sizeof invite - 1);
    ssize_t lus = 0;
    do lus = read(STDIN_FILENO, tampon, sizeof tampon);
    while (lus == -1 && errno == EINTR);
    if (lus == 0) break;
    if (lus == -1) {
      std::perror("reading failed");
      return 4;
    }
    // A write may store fewer bytes than asked (a signal, a nearly full disk): the rest of the
    // chunk is written again until all of it is in the file.
    for (ssize_t ecrits = 0; ecrits < lus;) {
      const ssize_t n = write(fichier, tampon + ecrits, static_cast<std::size_t>(lus - ecrits));
      if (n == -1 && errno == EINTR) continue;
      if (n == -1) {
        std::perror("writing failed");
        return 3;
      }
      ecrits += n;
    }
  }
  // Some file systems report a failed write only when the file is closed.
  if (close(fichier) == -1) {
    std::perror("writing failed");
    return 3;
  }
  return 0;
}
