// One contained run: the case's folder prepared, the program started in a session of its own,
// the conversation held under the time and output bounds, what it left collected, and every
// process it started killed before its folder is removed.
#include "execution.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <thread>
#include <utility>

extern char** environ;

namespace verificateur {

volatile std::sig_atomic_t interruption = 0;

// The signals that end the checker, each of which first stops the program it runs.
constexpr int signaux_de_fin[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPWR};

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

// What a run may write, standard output and error together, before it is stopped: about 115 times
// Flopée's output (9 143 bytes), the most that a case of the suite writes, and little enough to show.
constexpr std::size_t plafond_sortie = 1 << 20;
// The largest file a run may write (RLIMIT_FSIZE): past it the kernel stops the program.
constexpr rlim_t plafond_fichier = 8 << 20;
// What the case's folder may hold in all, its files and their number: past either the program is
// stopped, as for an output too long. The largest a case of the suite leaves is quillard's copy
// of a little more than 1 MiB.
constexpr std::uintmax_t plafond_dossier = std::uintmax_t{64} << 20;
constexpr std::size_t plafond_entrees = 1024;
// How often the folder is measured while the program runs.
constexpr std::chrono::milliseconds releve_du_dossier{200};
// The address space of a run (RLIMIT_AS): a hundred times what the suite's programs map, so that
// only a runaway allocation reaches it and not the whole machine's memory.
constexpr rlim_t plafond_memoire = rlim_t{1} << 31;
// The processes a run may start beyond those its user already has (RLIMIT_NPROC counts them all):
// enough for any shell command a program runs, not for a fork loop to fill the machine.
constexpr rlim_t processus_en_plus = 128;
// How long the processes left by a run are given to die once killed: only one stuck in the kernel
// (a disk that no longer answers) takes so long.
constexpr auto attente_des_restes = std::chrono::seconds(2);

// The self-pipe through which the signal handlers wake a poll that waits.
int reveil[2] = {-1, -1};
// The program running, whose group a suspension of the checker stops too; 0 between runs.
volatile pid_t en_cours = 0;
// Whether the checker is the subreaper of what its runs start; an emulator may refuse it (qemu-user).
bool recueilleur = false;
// The milliseconds the checker spent suspended (Ctrl-Z), which a run's time limit does not count.
volatile std::sig_atomic_t suspendu_ms = 0;

void signale(int numero) {
  if (numero != SIGCHLD) interruption = numero;
  const int garde = errno;
  const char octet = 0;
  [[maybe_unused]] const ssize_t n = write(reveil[1], &octet, 1);
  errno = garde;
}

struct sigaction suspension {};

// Ctrl-Z (or a background write to the terminal): the program's group is stopped with the checker
// and continued with it, and the time spent stopped is put aside. Only calls that are safe in a
// handler.
void suspendre(int numero) {
  const int garde = errno;
  const pid_t p = en_cours;
  if (p > 0) kill(-p, SIGSTOP);
  timespec avant{}, apres{};
  clock_gettime(CLOCK_MONOTONIC, &avant);
  signal(numero, SIG_DFL);
  sigset_t lui;
  sigemptyset(&lui);
  sigaddset(&lui, numero);
  raise(numero);
  sigprocmask(SIG_UNBLOCK, &lui, nullptr);  // the checker stops here, until it is continued
  sigprocmask(SIG_BLOCK, &lui, nullptr);
  sigaction(numero, &suspension, nullptr);
  clock_gettime(CLOCK_MONOTONIC, &apres);
  suspendu_ms = suspendu_ms + static_cast<int>((apres.tv_sec - avant.tv_sec) * 1000 + (apres.tv_nsec - avant.tv_nsec) / 1000000);
  if (p > 0) kill(-p, SIGCONT);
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
  // A folder that cannot be removed is said: it stays on the disk.
  ~Dossier() {
    // A folder that the program made unreadable is opened again first, or it could not be emptied.
    std::error_code erreur, encore;
    rouvrir(chemin_);
    fs::remove_all(chemin_, erreur);
    if (erreur || fs::symlink_status(chemin_, encore).type() != fs::file_type::not_found)
      std::fprintf(stderr, "programmes-console-verifier: le dossier %s n'a pas pu être supprimé : %s\n", chemin_.c_str(),
                   erreur ? erreur.message().c_str() : "il est encore là");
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

// The bounds of a run, set in the child before the exec; RLIM_INFINITY where there is none.
struct Bornes {
  rlim_t memoire = RLIM_INFINITY;
  rlim_t processus = RLIM_INFINITY;
};

// The child's side of the fork, up to the exec; nothing here allocates.
[[noreturn]] void devenir_le_programme(const Bouts& bouts, bool plein, pid_t verificateur, const Bornes& bornes,
                                       const char* dossier, const char* chemin, char* const argv[],
                                       char* const envp[]) {
  // A session of its own: no terminal to open, read or set (/dev/tty fails), and a group that a
  // time limit stops whole.
  setsid();
  // Killed with the checker, however the checker ends; if it already has, at once.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != verificateur) _exit(127);
  // Every signal as a program started from a shell gets it, whatever the checker was started with.
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  sigset_t aucun;
  sigemptyset(&aucun);
  sigprocmask(SIG_SETMASK, &aucun, nullptr);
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
  const rlimit coeur{0, 0}, fichier{plafond_fichier, plafond_fichier}, memoire{bornes.memoire, bornes.memoire},
      processus{bornes.processus, bornes.processus};
  setrlimit(RLIMIT_CORE, &coeur);
  setrlimit(RLIMIT_FSIZE, &fichier);
  // Every permission a file is created with shows, whatever the user's mask.
  umask(0);
  if (bornes.memoire != RLIM_INFINITY) setrlimit(RLIMIT_AS, &memoire);
  if (bornes.processus != RLIM_INFINITY) setrlimit(RLIMIT_NPROC, &processus);
  if (chdir(dossier) == 0) execve(chemin, argv, envp);
  const int raison = errno;
  [[maybe_unused]] const ssize_t n = write(3, &raison, sizeof raison);
  _exit(127);
}

// Whether an executable is built with a sanitizer that reserves terabytes of address space, or
// a thread of its own: no memory or process bound can be set on it then.
bool instrumente(const fs::path& executable) {
  static std::map<fs::path, bool> vus;
  if (const auto vu = vus.find(executable); vu != vus.end()) return vu->second;
  const std::string octets = [&] {
    std::ifstream flux(executable, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(flux), {});
  }();
  bool oui = false;
  for (const char* marque : {"__asan_init", "__hwasan_init", "__tsan_init", "__msan_init", "AddressSanitizer",
                             "ThreadSanitizer", "MemorySanitizer"})
    oui = oui || octets.find(marque) != std::string::npos;
  return vus[executable] = oui;
}

// How many processes the user has now, counted once: the process bound is that many more.
rlim_t processus_de_l_utilisateur() {
  rlim_t n = 0;
  if (DIR* proc = opendir("/proc")) {
    const uid_t moi = getuid();
    while (const dirent* e = readdir(proc)) {
      struct stat st {};
      if (e->d_name[0] >= '1' && e->d_name[0] <= '9' && fstatat(dirfd(proc), e->d_name, &st, 0) == 0 && st.st_uid == moi)
        ++n;
    }
    closedir(proc);
  }
  return n;
}

// The bounds of a run of `executable`. The emulator reserves the whole address space of a 32-bit
// machine and starts threads of its own, as a sanitizer does: neither bound is set on them. The
// kernel applies no process bound to root.
Bornes bornes(const fs::path& executable, const Lanceur& lanceur) {
  Bornes b;
  if (!lanceur.emulateur.empty() || instrumente(executable)) return b;
  b.memoire = plafond_memoire;
  if (geteuid() == 0) return b;
  static const rlim_t processus = processus_de_l_utilisateur() + processus_en_plus;
  b.processus = processus;
  return b;
}

Demarre lancer(Commande commande, const fs::path& dossier, bool plein, const Bornes& bornes) {
  auto env = environnement(dossier);
  auto argv = pointeurs(commande.mots);
  auto envp = pointeurs(env);
  int entree[2], sortie[2], erreur[2], echec[2];
  if (pipe2(entree, O_CLOEXEC) != 0 || pipe2(sortie, O_CLOEXEC) != 0 || pipe2(erreur, O_CLOEXEC) != 0 ||
      pipe2(echec, O_CLOEXEC) != 0)
    throw Impossible{"pipe : " + std::string(std::strerror(errno))};
  const pid_t moi = getpid();
  const pid_t pid = fork();
  if (pid < 0) throw Impossible{"fork : " + std::string(std::strerror(errno))};
  if (pid == 0)
    devenir_le_programme({entree[0], sortie[1], erreur[1], echec[1]}, plein, moi, bornes, dossier.c_str(),
                         commande.chemin.c_str(), argv.data(), envp.data());
  en_cours = pid;
  close(entree[0]);
  close(sortie[1]);
  close(erreur[1]);
  close(echec[1]);
  fcntl(entree[1], F_SETFL, O_NONBLOCK);
  return {pid, entree[1], sortie[0], erreur[0], echec[0]};
}

// The checker's children now, from every one of its threads' lists: the program, or what it left
// behind and the kernel gave back to the checker, its subreaper.
std::vector<pid_t> enfants() {
  std::vector<pid_t> liste;
  DIR* taches = opendir("/proc/self/task");
  if (taches == nullptr) return liste;
  while (const dirent* t = readdir(taches)) {
    if (t->d_name[0] == '.') continue;
    const std::string chemin = std::string("/proc/self/task/") + t->d_name + "/children";
    std::FILE* f = std::fopen(chemin.c_str(), "r");
    if (f == nullptr) continue;
    for (long pid = 0; std::fscanf(f, "%ld", &pid) == 1;) liste.push_back(static_cast<pid_t>(pid));
    std::fclose(f);
  }
  closedir(taches);
  return liste;
}

// What /proc says of a process: its state, its group and its session; a state 0 when it is gone.
struct Etat {
  char etat = 0;
  long groupe = 0, session = 0;
};

// Read with read(2): a stream would throw when the process ends as it is read (ESRCH).
Etat etat_de(const char* pid) {
  Etat e;
  const std::string chemin = std::string("/proc/") + pid + "/stat";
  const int fd = open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return e;
  char tampon[1024];
  const ssize_t n = read(fd, tampon, sizeof tampon - 1);
  close(fd);
  if (n <= 0) return e;
  tampon[n] = '\0';
  // After the name, which ends with the last parenthesis: the state, the parent, the group, the session.
  const char* nom = std::strrchr(tampon, ')');
  long parent = 0;
  if (nom == nullptr || std::sscanf(nom + 1, " %c %ld %ld %ld", &e.etat, &parent, &e.groupe, &e.session) != 4) e.etat = 0;
  return e;
}

bool vivant(const Etat& e) { return e.etat != 0 && e.etat != 'Z' && e.etat != 'X'; }

// Whether a process is still running (not a zombie) outside the group `groupe`.
bool echappe(pid_t pid, pid_t groupe) {
  const Etat e = etat_de(std::to_string(pid).c_str());
  return vivant(e) && e.groupe != groupe;
}

// The processes still running in the session `session`, from every process's /proc/PID/stat.
std::vector<pid_t> de_la_session(pid_t session) {
  std::vector<pid_t> liste;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return liste;
  while (const dirent* e = readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    const Etat etat = etat_de(e->d_name);
    if (vivant(etat) && etat.session == session) liste.push_back(static_cast<pid_t>(std::atol(e->d_name)));
  }
  closedir(proc);
  return liste;
}

// Every process the run left, killed and reaped: those of its group at once, then each of the
// checker's remaining children, over again, since killing one gives its own children to the
// checker. Without the subreaper, the processes of the program's session stand for what it left:
// one that left the session too cannot be found then. How many were running outside the
// program's group; a warning when some would not die.
int purger(pid_t groupe) {
  std::set<pid_t> echappes;
  const auto limite = Horloge::now() + attente_des_restes;
  for (;;) {
    int etat = 0;
    pid_t r = 0;
    while ((r = waitpid(-1, &etat, WNOHANG)) > 0) {
    }
    if (r < 0 && errno == EINTR) continue;
    const bool sans_enfant = r < 0 && errno == ECHILD;
    if (recueilleur && sans_enfant) break;
    const std::vector<pid_t> restants = recueilleur ? enfants() : de_la_session(groupe);
    if (!recueilleur && restants.empty()) break;
    for (const pid_t pid : restants) {
      if (echappe(pid, groupe)) echappes.insert(pid);
      kill(pid, SIGKILL);
    }
    if (Horloge::now() > limite) {
      std::fputs("programmes-console-verifier: des processus laissés par le programme ne meurent pas : ils restent\n", stderr);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return static_cast<int>(echappes.size());
}

// The program and whatever it started stopped, then waited for; how many processes it had left
// running outside its group.
int arreter(Demarre& p) {
  kill(-p.pid, SIGKILL);
  kill(p.pid, SIGKILL);
  while (waitpid(p.pid, &p.etat, 0) < 0 && errno == EINTR) {
  }
  p.termine = true;
  en_cours = 0;
  return purger(p.pid);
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

// How the program stands: 0 running, -1 ended (not yet waited for), or the signal that stopped it.
int ou_en_est(pid_t pid) {
  siginfo_t info{};
  if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WSTOPPED | WNOHANG | WNOWAIT) != 0 || info.si_pid != pid)
    return 0;
  return info.si_code == CLD_STOPPED || info.si_code == CLD_TRAPPED ? info.si_status : -1;
}

// Whether the program has put more in its folder than a case may hold.
bool dossier_trop_plein(const fs::path& dossier) {
  std::error_code erreur;
  std::uintmax_t octets = 0;
  std::size_t entrees = 0;
  for (fs::recursive_directory_iterator it(dossier, fs::directory_options::skip_permission_denied, erreur), fin;
       !erreur && it != fin; it.increment(erreur)) {
    if (++entrees > plafond_entrees) return true;
    std::error_code ignore;
    if (it->symlink_status(ignore).type() != fs::file_type::regular) continue;
    if (const auto taille = it->file_size(ignore); !ignore) octets += taille;
    if (octets > plafond_dossier) return true;
  }
  return false;
}

// Gives the input and the answers, and reads both outputs, until the program has ended and closed
// them, or a bound stops it.
void converser(Demarre& p, const Cas& cas, const Lanceur& lanceur, const fs::path& dossier, Execution& ex) {
  Conversation c{cas.entree};
  // The limit moves on by the time the checker spends suspended, during which the program is too.
  const int suspendu_au_depart = suspendu_ms;
  const auto limite = Horloge::now() + lanceur.delai;
  auto releve = Horloge::now() + releve_du_dossier;
  for (;;) {
    if (avancer(c, cas, p, ex)) continue;
    if (p.termine && p.sortie < 0 && p.erreur < 0) return;
    if (interruption != 0) {
      arreter(p);
      throw Impossible{"interrompu"};
    }
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(
                           limite + std::chrono::milliseconds(suspendu_ms - suspendu_au_depart) - Horloge::now())
                           .count();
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
    if (poll(fds, 4, static_cast<int>(std::min<long long>(reste, releve_du_dossier.count()))) < 0 && errno != EINTR)
      throw Impossible{"poll : " + std::string(std::strerror(errno))};
    recevoir(fds[0], p.sortie, ex.sortie);
    recevoir(fds[1], p.erreur, ex.erreur);
    if (ex.sortie.size() + ex.erreur.size() > plafond_sortie) {
      ex.deborde = true;
      return;
    }
    if (Horloge::now() >= releve) {
      if (dossier_trop_plein(dossier)) {
        ex.encombre = true;
        return;
      }
      releve = Horloge::now() + releve_du_dossier;
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) donner(c, cas, p.entree);
    if (fds[3].revents != 0) vider_reveil();
    if (p.termine) continue;
    // Stopped by a signal (SIGSTOP, or a debugger's trap): it would never go on by itself.
    if (const int etat = ou_en_est(p.pid); etat > 0) {
      ex.arret = etat;
      return;
    } else if (etat < 0) {
      // Exited, but not yet waited for: its group is stopped first, while its number still names it.
      ex.restes = arreter(p);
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
  if (!ex.delai && !ex.deborde && !ex.encombre && ex.arret == 0) {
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
  Demarre p = lancer(commande(programme, argv0, cas, lanceur), dossier.chemin(), cas.disque_plein,
                     bornes(programme, lanceur));
  Execution ex;
  converser(p, cas, lanceur, dossier.chemin(), ex);
  recueillir(p, cas, dossier.chemin(), ex);
  return ex;
}

bool ecouter_les_signaux() {
  if (pipe2(reveil, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // The processes that the program leaves come back to the checker, which kills them.
  recueilleur = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
  struct sigaction action {};
  action.sa_handler = signale;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCHLD, &action, nullptr);
  // A signal that the checker was started with ignored stays ignored, as a shell's `nohup` or
  // `trap '' INT` wants.
  for (const int s : signaux_de_fin) {
    struct sigaction avant {};
    if (sigaction(s, nullptr, &avant) == 0 && avant.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);
  }
  suspension.sa_handler = suspendre;
  sigemptyset(&suspension.sa_mask);
  for (const int s : {SIGTSTP, SIGTTIN, SIGTTOU}) {
    struct sigaction avant {};
    if (sigaction(s, nullptr, &avant) == 0 && avant.sa_handler != SIG_IGN) sigaction(s, &suspension, nullptr);
  }
  return true;
}

}  // namespace verificateur
