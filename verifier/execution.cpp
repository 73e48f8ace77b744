// One contained run: the case's folder prepared, the program started in a process group of its
// own, the conversation held under the time and output bounds, and what it left collected.
#include "execution.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <utility>

extern char** environ;

namespace verificateur {

volatile std::sig_atomic_t interruption = 0;

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

// What a run may write, standard output and error together, before it is stopped: about 115 times
// Flopée's output (9 143 bytes), the most that a case of the suite writes, and little enough to show.
constexpr std::size_t plafond_sortie = 1 << 20;
// The largest file a run may write (RLIMIT_FSIZE): past it the kernel stops the program.
constexpr rlim_t plafond_fichier = 8 << 20;

// The self-pipe through which the signal handlers wake a poll that waits.
int reveil[2] = {-1, -1};

void signale(int numero) {
  if (numero != SIGCHLD) interruption = numero;
  const int garde = errno;
  const char octet = 0;
  [[maybe_unused]] const ssize_t n = write(reveil[1], &octet, 1);
  errno = garde;
}

// A fresh folder for one run, removed with everything the run put in it.
class Dossier {
 public:
  Dossier() {
    const char* base = std::getenv("TMPDIR");
    std::string modele = std::string(base != nullptr && *base == '/' ? base : "/tmp") +
                         "/programmes-console-verifier.XXXXXX";
    if (mkdtemp(modele.data()) == nullptr)
      throw Impossible{"impossible de créer un dossier temporaire : " + std::string(std::strerror(errno))};
    chemin_ = modele;
  }
  ~Dossier() {
    // A folder that the program made unreadable is opened again first, or it could not be emptied.
    std::error_code ignore;
    rouvrir(chemin_);
    fs::remove_all(chemin_, ignore);
  }
  Dossier(const Dossier&) = delete;
  Dossier& operator=(const Dossier&) = delete;
  const fs::path& chemin() const { return chemin_; }

 private:
  // Gives the owner back every permission on the folder and on each folder inside it.
  static void rouvrir(const fs::path& dossier) {
    std::error_code ignore;
    fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::add, ignore);
    for (fs::directory_iterator i(dossier, ignore), fin; !ignore && i != fin; i.increment(ignore))
      if (i->is_directory(ignore) && !i->is_symlink(ignore)) rouvrir(i->path());
  }
  fs::path chemin_;
};

std::string lire_fichier(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::string s;
  char tampon[65536];
  // Whole, as large as a run may make it: one byte more shows a larger file.
  while (flux && s.size() <= plafond_fichier) {
    flux.read(tampon, sizeof tampon);
    s.append(tampon, static_cast<std::size_t>(flux.gcount()));
  }
  return s;
}

std::vector<char*> pointeurs(std::vector<std::string>& mots) {
  std::vector<char*> p;
  for (auto& m : mots) p.push_back(m.data());
  p.push_back(nullptr);
  return p;
}

// The environment of a run: the same whoever runs the checker, in the C locale (the reasons of
// the system in English, the same every time), with the folder as its home; the sanitizers'
// options pass, for a build that has them.
std::vector<std::string> environnement(const fs::path& dossier) {
  std::vector<std::string> env{"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + dossier.string(),
                               "TMPDIR=" + dossier.string(), "LANG=C", "LC_ALL=C"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view v(*e);
    for (const char* garde : {"ASAN_OPTIONS=", "UBSAN_OPTIONS=", "LSAN_OPTIONS="})
      if (v.starts_with(garde)) env.emplace_back(v);
  }
  return env;
}

void fermer(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The case's files, written into its folder before the run.
void preparer(const fs::path& dossier, const Cas& cas) {
  for (const auto& [nom, contenu] : cas.fichiers) {
    const fs::path chemin = dossier / nom;
    std::error_code ignore;
    fs::create_directories(chemin.parent_path(), ignore);
    std::ofstream flux(chemin, std::ios::binary | std::ios::app);
    flux << contenu;
    if (!flux.flush()) throw Impossible{"impossible de préparer le fichier " + nom + " du cas " + cas.nom};
  }
}

// What exec starts, and the words it is given.
struct Commande {
  std::string chemin;
  std::vector<std::string> mots;
};

// The program itself, or the emulator that runs it; either way its argv[0] is `argv0`.
Commande commande(const fs::path& programme, const std::string& argv0, const Cas& cas, const Lanceur& lanceur) {
  std::vector<std::string> mots = lanceur.emulateur;
  if (!mots.empty() && !lanceur.option_argv0.empty()) mots.insert(mots.end(), {lanceur.option_argv0, argv0});
  mots.push_back(mots.empty() ? argv0 : programme.string());
  mots.insert(mots.end(), cas.arguments.begin(), cas.arguments.end());
  return {lanceur.emulateur.empty() ? programme.string() : lanceur.emulateur.front(), mots};
}

// A started program: its number, the checker's ends of its pipes, and its end once waited for.
struct Demarre {
  pid_t pid = -1;
  int entree = -1;  // written to: the program's standard input
  int sortie = -1;  // read: its standard output
  int erreur = -1;  // read: its standard error
  int echec = -1;   // read once it has ended: why the exec failed, if it did
  bool termine = false;  // ended and waited for
  int etat = 0;          // its wait status then
};

// The child's ends of the pipes.
struct Bouts {
  int entree, sortie, erreur, echec;
};

// The child's side of the fork, up to the exec; nothing here allocates.
[[noreturn]] void devenir_le_programme(const Bouts& bouts, bool plein, const char* dossier, const char* chemin,
                                       char* const argv[], char* const envp[]) {
  // Its own process group, so that a time limit stops whatever the program started too.
  setpgid(0, 0);
  for (const int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGCHLD}) signal(s, SIG_DFL);
  dup2(bouts.entree, STDIN_FILENO);
  // A full disk: every write to standard output fails with ENOSPC.
  const int sortie = plein ? open("/dev/full", O_WRONLY) : bouts.sortie;
  dup2(sortie < 0 ? bouts.sortie : sortie, STDOUT_FILENO);
  dup2(bouts.erreur, STDERR_FILENO);
  // The pipe that tells why exec failed is the only other descriptor the program gets, and it
  // closes with the exec.
  dup2(bouts.echec, 3);
  fcntl(3, F_SETFD, FD_CLOEXEC);
  close_range(4, ~0U, 0);
  const rlimit coeur{0, 0}, fichier{plafond_fichier, plafond_fichier};
  setrlimit(RLIMIT_CORE, &coeur);
  setrlimit(RLIMIT_FSIZE, &fichier);
  // Every permission a file is created with shows, whatever the user's mask.
  umask(0);
  if (chdir(dossier) == 0) execve(chemin, argv, envp);
  const int raison = errno;
  [[maybe_unused]] const ssize_t n = write(3, &raison, sizeof raison);
  _exit(127);
}

Demarre lancer(Commande commande, const fs::path& dossier, bool plein) {
  auto env = environnement(dossier);
  auto argv = pointeurs(commande.mots);
  auto envp = pointeurs(env);
  int entree[2], sortie[2], erreur[2], echec[2];
  if (pipe2(entree, O_CLOEXEC) != 0 || pipe2(sortie, O_CLOEXEC) != 0 || pipe2(erreur, O_CLOEXEC) != 0 ||
      pipe2(echec, O_CLOEXEC) != 0)
    throw Impossible{"pipe : " + std::string(std::strerror(errno))};
  const pid_t pid = fork();
  if (pid < 0) throw Impossible{"fork : " + std::string(std::strerror(errno))};
  if (pid == 0)
    devenir_le_programme({entree[0], sortie[1], erreur[1], echec[1]}, plein, dossier.c_str(), commande.chemin.c_str(),
                         argv.data(), envp.data());
  setpgid(pid, pid);  // either of the two calls may come first
  close(entree[0]);
  close(sortie[1]);
  close(erreur[1]);
  close(echec[1]);
  fcntl(entree[1], F_SETFL, O_NONBLOCK);
  return {pid, entree[1], sortie[0], erreur[0], echec[0]};
}

// The program and whatever it started stopped, then waited for.
void arreter(Demarre& p) {
  kill(-p.pid, SIGKILL);
  kill(p.pid, SIGKILL);
  waitpid(p.pid, &p.etat, 0);
  p.termine = true;
}

// Where the conversation stands.
struct Conversation {
  std::string a_donner;    // the input being given: the case's own at first, then each answer
  std::size_t donnes = 0;  // how much of it the program has taken
  std::size_t etape = 0;   // the next of the case's steps
  std::size_t depuis = 0;  // the output's length when the last answer was given
  bool attend = false;     // waiting for that step's prompt
};

// Once the input is all taken, the next prompt is awaited, or the program's input closed when
// there is none; once that prompt has been shown since the answer before, its answer is taken up
// (true).
bool avancer(Conversation& c, const Cas& cas, Demarre& p, const Execution& ex) {
  if (!c.attend && c.donnes == c.a_donner.size() && p.entree >= 0) {
    if (c.etape < cas.etapes.size() && !p.termine) c.attend = true;
    else fermer(p.entree);
  }
  if (!c.attend) return false;
  const std::string& invite = cas.etapes[c.etape].first;
  if (ex.sortie.size() < c.depuis + invite.size() || !ex.sortie.ends_with(invite)) return false;
  c.a_donner = cas.etapes[c.etape].second;
  c.donnes = 0;
  c.depuis = ex.sortie.size();
  ++c.etape;
  c.attend = false;
  return true;
}

void donner(Conversation& c, const Cas& cas, int entree) {
  const ssize_t n = write(entree, c.a_donner.data() + c.donnes, c.a_donner.size() - c.donnes);
  if (n > 0) c.donnes += static_cast<std::size_t>(n);
  else if (errno != EAGAIN && errno != EINTR) {
    // The program no longer reads: what it did not take is dropped.
    c.donnes = c.a_donner.size();
    c.etape = cas.etapes.size();
  }
}

// What came on one of the program's outputs; its end closed at the end of the stream.
void recevoir(const pollfd& f, int& bout, std::string& recu) {
  if (f.fd < 0 || f.revents == 0) return;
  char tampon[65536];
  const ssize_t n = read(f.fd, tampon, sizeof tampon);
  if (n > 0) recu.append(tampon, static_cast<std::size_t>(n));
  else if (n == 0 || errno != EINTR) fermer(bout);
}

void vider_reveil() {
  char vide[64];
  while (read(reveil[0], vide, sizeof vide) > 0) {
  }
}

bool a_fini(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Gives the input and the answers, and reads both outputs, until the program has ended and closed
// them, or a bound stops it.
void converser(Demarre& p, const Cas& cas, const Lanceur& lanceur, Execution& ex) {
  Conversation c{cas.entree};
  const auto limite = Horloge::now() + lanceur.delai;
  for (;;) {
    if (avancer(c, cas, p, ex)) continue;
    if (p.termine && p.sortie < 0 && p.erreur < 0) return;
    if (interruption != 0) {
      arreter(p);
      throw Impossible{"interrompu"};
    }
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Horloge::now()).count();
    if (reste <= 0) {
      ex.delai = true;
      if (c.attend) {
        ex.invite = cas.etapes[c.etape].first;
        ex.ecrit_depuis = ex.sortie.substr(c.depuis);
        ex.premiere_invite = c.etape == 0;
      }
      return;
    }
    pollfd fds[4] = {{p.sortie, POLLIN, 0},
                     {p.erreur, POLLIN, 0},
                     {!c.attend && c.donnes < c.a_donner.size() ? p.entree : -1, POLLOUT, 0},
                     {reveil[0], POLLIN, 0}};
    if (poll(fds, 4, static_cast<int>(std::min<long long>(reste, 60000))) < 0 && errno != EINTR)
      throw Impossible{"poll : " + std::string(std::strerror(errno))};
    recevoir(fds[0], p.sortie, ex.sortie);
    recevoir(fds[1], p.erreur, ex.erreur);
    if (ex.sortie.size() + ex.erreur.size() > plafond_sortie) {
      ex.deborde = true;
      return;
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) donner(c, cas, p.entree);
    if (fds[3].revents != 0) vider_reveil();
    // Exited, but not yet waited for: its group is stopped first, while its number still names it.
    if (!p.termine && a_fini(p.pid)) {
      arreter(p);
      c.attend = false;
    }
  }
}

// The program stopped if a bound stopped it, its status, why it could not start, and the files judged.
void recueillir(Demarre& p, const Cas& cas, const fs::path& dossier, Execution& ex) {
  if (!p.termine) arreter(p);
  fermer(p.entree);
  fermer(p.sortie);
  fermer(p.erreur);
  int raison = 0;
  if (read(p.echec, &raison, sizeof raison) == static_cast<ssize_t>(sizeof raison))
    ex.lancement = std::strerror(raison);
  fermer(p.echec);
  if (!ex.delai && !ex.deborde) {
    if (WIFEXITED(p.etat)) ex.statut = WEXITSTATUS(p.etat);
    else if (WIFSIGNALED(p.etat)) ex.signal = WTERMSIG(p.etat);
  }
  // The file as the run left it; true when it is there.
  auto lire = [&](const std::string& nom) {
    std::error_code ignore;
    const bool la = fs::is_regular_file(dossier / nom, ignore);
    ex.fichiers[nom] = la ? std::optional(lire_fichier(dossier / nom)) : std::nullopt;
    return la;
  };
  for (const auto& [nom, attendu] : cas.resultats) {
    struct stat etat {};
    if (lire(nom) && stat((dossier / nom).c_str(), &etat) == 0) ex.droits[nom] = etat.st_mode & 07777;
  }
  for (const auto& [nom, contenu] : cas.fichiers)
    if (!ex.fichiers.contains(nom)) lire(nom);
}

}  // namespace

Execution executer(const fs::path& programme, const std::string& argv0, const Cas& cas,
                   const Lanceur& lanceur) {
  Dossier dossier;
  preparer(dossier.chemin(), cas);
  Demarre p = lancer(commande(programme, argv0, cas, lanceur), dossier.chemin(), cas.disque_plein);
  Execution ex;
  converser(p, cas, lanceur, ex);
  recueillir(p, cas, dossier.chemin(), ex);
  return ex;
}

bool ecouter_les_signaux() {
  if (pipe2(reveil, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  struct sigaction action {};
  action.sa_handler = signale;
  sigemptyset(&action.sa_mask);
  for (const int s : {SIGCHLD, SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  return true;
}

}  // namespace verificateur
