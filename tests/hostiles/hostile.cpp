// A hostile program for the checker's tests: what it does is its first argument, and where it
// says the numbers of the processes it starts, its second. Every wait is bounded (alarm), so that
// nothing it starts can outlive a minute, whatever the checker does.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Writes the process numbers to `fichier` whole (written aside, then renamed), so that a reader
// sees all or nothing.
void noter(const char* fichier, const std::string& numeros) {
  const std::string a_cote = std::string(fichier) + ".tmp";
  std::FILE* f = std::fopen(a_cote.c_str(), "w");
  if (f == nullptr) std::exit(3);
  std::fputs(numeros.c_str(), f);
  if (std::fclose(f) != 0 || std::rename(a_cote.c_str(), fichier) != 0) std::exit(3);
}

// Waits for a signal, a minute at most.
[[noreturn]] void attendre() {
  alarm(60);
  for (;;) pause();
}

// Until the file exists, ten seconds at most.
void attendre_le_fichier(const char* fichier) {
  for (int i = 0; i < 10000 && access(fichier, F_OK) != 0; ++i) usleep(1000);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string quoi = argc > 1 ? argv[1] : "";
  const char* fichier = argc > 2 ? argv[2] : "/dev/null";
  if (quoi == "double-fork") {
    // A daemon: a child in a session of its own, whose child keeps running once both have gone.
    const pid_t enfant = fork();
    if (enfant == 0) {
      setsid();
      if (fork() == 0) {
        const int nul = open("/dev/null", O_RDWR);
        dup2(nul, 0);
        dup2(nul, 1);
        dup2(nul, 2);
        noter(fichier, std::to_string(getpid()) + "\n");
        attendre();
      }
      _exit(0);
    }
    waitpid(enfant, nullptr, 0);
    attendre_le_fichier(fichier);
    std::puts("fini");
    return 0;
  }
  if (quoi == "sourd") {
    // A child of another group that ignores the polite signals, left running.
    const pid_t enfant = fork();
    if (enfant == 0) {
      setpgid(0, 0);
      signal(SIGTERM, SIG_IGN);
      signal(SIGHUP, SIG_IGN);
      signal(SIGINT, SIG_IGN);
      noter(fichier, std::to_string(getpid()) + "\n");
      attendre();
    }
    attendre_le_fichier(fichier);
    std::puts("fini");
    return 0;
  }
  if (quoi == "fichiers" || quoi == "octets") {
    // More files than a case's folder may hold, or ten files each under the file-size bound and
    // 70 MiB in all; then a wait that only the checker ends.
    noter(fichier, std::to_string(getpid()) + "\n");
    const bool octets = quoi == "octets";
    for (int i = 0; i < (octets ? 10 : 2000); ++i) {
      char nom[16];
      std::snprintf(nom, sizeof nom, "f%d", i);
      const int fd = open(nom, O_WRONLY | O_CREAT, 0600);
      if (fd < 0 || (octets && ftruncate(fd, 7 << 20) != 0)) std::exit(3);
      close(fd);
    }
    attendre();
  }
  if (quoi == "arret") {
    std::puts("fini");
    std::fflush(stdout);
    raise(SIGSTOP);
    return 0;
  }
  if (quoi == "terminal") {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0) {
      std::puts("pas de terminal");
      return 0;
    }
    const char titre[] = "\033]0;PWNED\007[DEVTTY]\r\n";
    [[maybe_unused]] const ssize_t n = write(tty, titre, sizeof titre - 1);
    std::puts("terminal");
    return 0;
  }
  if (quoi == "ligne") {
    // One line of a million bytes, the byte 500 000 another.
    std::string ligne(1000000, 'x');
    ligne[500000] = 'y';
    std::puts(ligne.c_str());
    return 0;
  }
  if (quoi == "forks") {
    // As many children as it may, up to the number given, each waiting; their numbers noted.
    const int voulus = argc > 3 ? std::atoi(argv[3]) : 0;
    std::string numeros;
    int faits = 0;
    for (; faits < voulus; ++faits) {
      const pid_t enfant = fork();
      if (enfant < 0) break;
      if (enfant == 0) attendre();
      numeros += std::to_string(enfant) + "\n";
    }
    noter(fichier, numeros);
    std::printf("%d\n", faits);
    return 0;
  }
  if (quoi == "attente") {
    // Waits once its number is noted, with a child of another group: a signal to the checker
    // must end both.
    const pid_t enfant = fork();
    if (enfant == 0) {
      setpgid(0, 0);
      attendre();
    }
    noter(fichier, std::to_string(getpid()) + "\n" + std::to_string(enfant) + "\n");
    attendre();
  }
  if (quoi == "lent") {
    // Ends after a second and a half of its own time, its number noted first.
    noter(fichier, std::to_string(getpid()) + "\n");
    for (int i = 0; i < 15; ++i) usleep(100000);
    std::puts("fini");
    return 0;
  }
  if (quoi == "pendu") {
    // Notes each of its runs, then hangs.
    std::FILE* f = std::fopen(fichier, "a");
    if (f == nullptr || std::fprintf(f, "%d\n", static_cast<int>(getpid())) < 0 || std::fclose(f) != 0) return 3;
    attendre();
  }
  if (quoi == "memoire") {
    // Three gibibytes of address space, never touched.
    const std::size_t taille = std::size_t{3} << 30;
    void* p = mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    std::puts(p == MAP_FAILED ? "refusé" : "accordé");
    return 0;
  }
  std::fprintf(stderr, "hostile: que faire ?\n");
  return 2;
}
