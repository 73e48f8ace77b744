// programmes-console-verifier: checks a learner's build of one of the suite's programs against
// the cases of its table, and says in French which cases give what the model gives.
//
//   programmes-console-verifier [options] PROGRAMME EXECUTABLE
//
// Each case runs the learner's executable in a fresh folder of its own, with the case's
// arguments, input and files, under a time limit and a bound on what it may write; what a case
// does not write in its table (output, status, whether standard error is empty, a file left
// behind) is taken from the model, the suite's own program, run once on the same case. Exit
// status: 0 when every case passes, 1 when one fails, 2 when the checker cannot judge (a usage
// error, a case file it cannot read, a model missing or failing its own case).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

// Where the installed package puts the case files and the models; the build sets both.
#ifndef VERIFIER_DONNEES
#define VERIFIER_DONNEES "/usr/share/programmes-console"
#endif
#ifndef VERIFIER_MODELES
#define VERIFIER_MODELES "/usr/bin"
#endif

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

// What a run may write, standard output and error together, before it is stopped: a thousand
// times what any case of the suite writes, and little enough to show.
constexpr std::size_t plafond_sortie = 1 << 20;
// The largest file a run may write (RLIMIT_FSIZE): past it the kernel stops the program.
constexpr rlim_t plafond_fichier = 8 << 20;
// How many times a case of a random program is run again to get the model's run and the
// learner's into the same second of the clock.
constexpr int essais_hasard = 10;

// The eighteen programs: the exact name, which names the case file, and the ASCII name that
// Debian installs in PATH.
struct Programme {
  const char* nom;
  const char* ascii;
};
constexpr Programme programmes[] = {
    {"Singletons", "Singletons"},   {"Remplissage", "Remplissage"}, {"Feston", "Feston"},
    {"Découpage", "Decoupage"},     {"Monnaie", "Monnaie"},         {"Foulées", "Foulees"},
    {"Affluence", "Affluence"},     {"doubleur", "doubleur"},       {"telescopage", "telescopage"},
    {"quillard", "quillard"},       {"numérotation", "numerotation"}, {"Challenger", "Challenger"},
    {"envers", "envers"},           {"Variété", "Variete"},         {"Debordement", "Debordement"},
    {"Extrémités", "Extremites"},   {"Poussière", "Poussiere"},     {"Flopée", "Flopee"},
};

// One case of a table.
struct Cas {
  std::string nom;
  std::string decrit;
  int ligne = 0;  // where it starts in its file
  std::vector<std::string> arguments;
  std::string entree;  // given at once
  // The conversation: each prompt, then the input given once it has been shown.
  std::vector<std::pair<std::string, std::string>> pas;
  std::vector<std::pair<std::string, std::string>> fichiers;  // created before the run, in order
  std::optional<std::string> sortie;
  std::optional<int> statut;
  std::optional<bool> erreur;  // true: standard error must hold something
  std::optional<std::string> erreur_contient;  // a text that standard error must hold
  std::vector<std::pair<std::string, std::optional<std::string>>> resultats;
  bool hasard = false;
};

struct Table {
  std::vector<std::string> enonce;
  std::vector<Cas> cas;
};

// What one run showed.
struct Execution {
  std::string sortie;
  std::string erreur;
  int statut = -1;
  int signal = 0;
  bool delai = false;    // stopped at the time limit
  bool deborde = false;  // stopped for writing too much
  std::optional<std::string> invite;  // the prompt still awaited when the run was stopped
  std::string depuis;  // what the program wrote since its start or its last answer, when stopped so
  bool premiere = false;  // the awaited prompt was the first one
  std::string lancement;  // why the program could not be started
  std::map<std::string, std::optional<std::string>> fichiers;  // the files judged, after the run
};

// How every run is started.
struct Lanceur {
  std::vector<std::string> emulateur;  // the words that start a program built for another machine
  std::string option_argv0;            // the emulator's option that sets the program's argv[0]
  std::chrono::seconds delai{10};
};

// The checker's own faults: the message, and the status 2.
struct Impossible {
  std::string message;
};

// Set by the signal handlers and read by the loops: the self-pipe wakes a poll that waits.
volatile std::sig_atomic_t interruption = 0;
int reveil[2] = {-1, -1};

void signale(int numero) {
  if (numero != SIGCHLD) interruption = numero;
  const int garde = errno;
  const char octet = 0;
  [[maybe_unused]] const ssize_t n = write(reveil[1], &octet, 1);
  errno = garde;
}

// Valid UTF-8 sequence length at `i`, or 0.
std::size_t utf8(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  char32_t point = 0;
  if (c >= 0xC2 && c <= 0xDF) n = 2, point = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, point = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, point = c & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto suite = static_cast<unsigned char>(s[i + k]);
    if ((suite & 0xC0) != 0x80) return 0;
    point = point << 6 | (suite & 0x3F);
  }
  // Overlong forms, surrogates, beyond Unicode, and the C1 controls, shown as bytes.
  const char32_t minimum = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (point < minimum || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF || point < 0xA0) return 0;
  // So are the marks that combine with the character before and the invisible formatting ones:
  // shown as themselves they would sit on the report's own space or quote, or not be seen at all
  // (a score's bytes CD 81 are a combining accent; a decomposed é is e and such a mark).
  constexpr std::pair<char32_t, char32_t> invisibles[] = {
      {0x00AD, 0x00AD}, {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
      {0x2028, 0x202E}, {0x2060, 0x206F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
      {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}};
  for (const auto& [bas, haut] : invisibles)
    if (point >= bas && point <= haut) return 0;
  return n;
}

// Bytes as a learner reads them: valid UTF-8 as itself, a backslash doubled, a tab, a NUL and
// every other control or stray byte escaped as in the case files, spaces at the end made
// visible as \s. On one line (`une_ligne`), a newline is \n too.
std::string lisible(std::string_view octets, bool une_ligne) {
  std::string vu;
  const std::size_t fin = octets.size();
  // Where the spaces that end the text, or on several lines each line, begin: they cannot be seen.
  auto visible_jusqua = [&](std::size_t debut) {
    std::size_t bout = une_ligne ? fin : std::min(fin, octets.find('\n', debut));
    while (bout > debut && octets[bout - 1] == ' ') --bout;
    return bout;
  };
  std::size_t espaces = visible_jusqua(0);
  for (std::size_t i = 0; i < fin;) {
    const char c = octets[i];
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n' && !une_ligne) {
      vu += '\n';
      espaces = visible_jusqua(++i);
      continue;
    }
    if (c == ' ' && i >= espaces) vu += "\\s";
    else if (c == '\n') vu += "\\n";
    else if (c == '\t') vu += "\\t";
    else if (c == '\\') vu += "\\\\";
    else if (c == '\0') vu += "\\0";
    else if (u >= 0x20 && u < 0x7F) vu += c;
    else if (const std::size_t n = utf8(octets, i); n > 0) {
      vu.append(octets.substr(i, n));
      i += n;
      continue;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      vu += hex;
    }
    ++i;
  }
  return vu;
}

// A text of several lines, each indented under the report line it belongs to.
std::string bloc(std::string_view octets) {
  if (octets.empty()) return "    (rien)\n";
  std::string vu;
  std::string texte = lisible(octets, false);
  if (octets.back() == '\n') texte.pop_back();
  // Every line, the empty ones too: the rendering has no newline of its own left but these.
  for (std::size_t debut = 0;;) {
    const std::size_t fin = texte.find('\n', debut);
    vu += "    | " + texte.substr(debut, fin - debut) + "\n";
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
  if (octets.back() != '\n') vu += "    (sans saut de ligne à la fin)\n";
  return vu;
}

// A prompt or a name in a sentence.
std::string cite(std::string_view octets) { return "« " + lisible(octets, true) + " »"; }

// The column of the byte that follows `ligne`, in characters, as a learner counts them.
std::size_t colonne(std::string_view ligne) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < ligne.size(); ++n) {
    const std::size_t long_ = utf8(ligne, i);
    i += long_ > 0 ? long_ : 1;
  }
  return n + 1;
}

std::vector<std::string_view> lignes_de(std::string_view s) {
  std::vector<std::string_view> l;
  std::size_t debut = 0;
  while (debut < s.size()) {
    const std::size_t fin = s.find('\n', debut);
    if (fin == std::string_view::npos) {
      l.push_back(s.substr(debut));
      break;
    }
    l.push_back(s.substr(debut, fin - debut + 1));
    debut = fin + 1;
  }
  return l;
}

// Why `obtenu` is not `attendu`, in one sentence, and the lines that show it.
// `fichier` names the file compared, whose blocks then say so, apart from the output's.
std::pair<std::string, std::string> difference(std::string_view quoi, std::string_view attendu,
                                               std::string_view obtenu, const std::string& fichier = "") {
  const std::string q(quoi);
  if (obtenu.size() == attendu.size() + 1 && obtenu.starts_with(attendu) && obtenu.back() == '\n')
    return {q + " a un saut de ligne de trop à la fin", {}};
  if (attendu.size() == obtenu.size() + 1 && attendu.starts_with(obtenu) && attendu.back() == '\n')
    return {q + " n'a pas le saut de ligne final", {}};
  std::size_t octet = 0;
  while (octet < attendu.size() && octet < obtenu.size() && attendu[octet] == obtenu[octet]) ++octet;
  const auto debut = attendu.substr(0, octet);
  const std::size_t ligne = static_cast<std::size_t>(std::count(debut.begin(), debut.end(), '\n')) + 1;
  const std::size_t depuis = debut.rfind('\n') == std::string_view::npos ? 0 : debut.rfind('\n') + 1;
  std::string raison = q;
  if (octet == obtenu.size()) raison += " s'arrête trop tôt, ";
  else if (octet == attendu.size()) raison += " continue après la fin attendue, ";
  else raison += " diffère ";
  raison += "à la ligne " + std::to_string(ligne) + ", colonne " +
            std::to_string(colonne(debut.substr(depuis))) + " (octet " + std::to_string(octet + 1) + ")";
  // Short outputs are shown whole; a long one from two lines before the first difference, over
  // four lines.
  const auto a = lignes_de(attendu), o = lignes_de(obtenu);
  std::size_t premiere = 0, derniere = std::max(a.size(), o.size());
  const bool court = derniere <= 12 && attendu.size() + obtenu.size() <= 4000;
  if (!court) {
    premiere = ligne > 3 ? ligne - 3 : 0;
    derniere = ligne + 1;
  }
  auto extrait = [&](const std::vector<std::string_view>& l) {
    std::string texte;
    for (std::size_t i = premiere; i < std::min(derniere, l.size()); ++i) texte.append(l[i]);
    return texte;
  };
  std::string details;
  const std::string lignes = court ? "" : " (lignes " + std::to_string(premiere + 1) + " à " +
                                             std::to_string(derniere) + ")";
  const std::string lequel = fichier.empty() ? "" : "fichier " + fichier + " ";
  details += "  " + lequel + "attendu" + lignes + " :\n" + bloc(extrait(a));
  details += "  " + lequel + "obtenu" + lignes + " :\n" + bloc(extrait(o));
  return {raison, details};
}

// The value of a directive: its C escapes made bytes.
std::string octets(std::string_view texte, const std::string& ou) {
  std::string s;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] != '\\') {
      s += texte[i];
      continue;
    }
    if (++i == texte.size()) throw Impossible{ou + " : une barre oblique inversée termine la ligne"};
    switch (texte[i]) {
      case 'n': s += '\n'; break;
      case 't': s += '\t'; break;
      case 's': s += ' '; break;
      case '0': s += '\0'; break;
      case '\\': s += '\\'; break;
      case 'x': {
        const auto chiffre = [&](char c) -> int {
          if (c >= '0' && c <= '9') return c - '0';
          if (c >= 'a' && c <= 'f') return c - 'a' + 10;
          if (c >= 'A' && c <= 'F') return c - 'A' + 10;
          throw Impossible{ou + " : \\x attend deux chiffres hexadécimaux"};
        };
        if (i + 2 >= texte.size()) throw Impossible{ou + " : \\x attend deux chiffres hexadécimaux"};
        s += static_cast<char>(chiffre(texte[i + 1]) * 16 + chiffre(texte[i + 2]));
        i += 2;
        break;
      }
      default:
        throw Impossible{ou + " : séquence inconnue \\" + std::string(1, texte[i]) +
                         " (\\n \\t \\s \\0 \\\\ \\xHH)"};
    }
  }
  return s;
}

// A file's name in the case's folder: relative, and staying inside it.
std::string nom_de_fichier(std::string_view nom, const std::string& ou) {
  const fs::path p(nom);
  bool dedans = !nom.empty() && p.is_relative();
  for (const auto& partie : p)
    if (partie == "..") dedans = false;
  if (!dedans) throw Impossible{ou + " : le nom de fichier « " + std::string(nom) + " » doit rester dans le dossier du cas"};
  return std::string(nom);
}

Table lire_table(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  if (!flux) throw Impossible{"impossible de lire " + chemin.string() + " : " + std::strerror(errno)};
  Table table;
  Cas* cas = nullptr;
  int numero = 0;
  for (std::string ligne; std::getline(flux, ligne);) {
    ++numero;
    const std::string ou = chemin.string() + ":" + std::to_string(numero);
    const std::size_t debut = ligne.find_first_not_of(" \t");
    if (debut == std::string::npos || ligne[debut] == '#') continue;
    const std::string_view reste = std::string_view(ligne).substr(debut);
    const std::size_t espace = reste.find(' ');
    const std::string cle(reste.substr(0, espace));
    const std::string_view valeur = espace == std::string_view::npos ? "" : reste.substr(espace + 1);
    if (cle == "énoncé") {
      if (cas != nullptr) throw Impossible{ou + " : l'énoncé vient avant le premier cas"};
      table.enonce.emplace_back(valeur);
      continue;
    }
    if (cle == "cas") {
      if (valeur.empty() || valeur.find_first_of(" \t") != std::string_view::npos)
        throw Impossible{ou + " : un cas a un nom, sans espace"};
      for (const auto& autre : table.cas)
        if (autre.nom == valeur) throw Impossible{ou + " : le cas " + std::string(valeur) + " est déjà à la ligne " + std::to_string(autre.ligne)};
      table.cas.push_back({});
      cas = &table.cas.back();
      cas->nom = valeur;
      cas->ligne = numero;
      continue;
    }
    if (cas == nullptr) throw Impossible{ou + " : « " + cle + " » hors d'un cas (une ligne « cas NOM » d'abord)"};
    // The two keys that name a file take its name first, up to a space.
    const std::size_t separe = valeur.find(' ');
    const std::string_view nom = valeur.substr(0, separe);
    const std::optional<std::string_view> contenu =
        separe == std::string_view::npos ? std::nullopt : std::optional(valeur.substr(separe + 1));
    if (cle == "décrit") cas->decrit = valeur;
    else if (cle == "argument") cas->arguments.push_back(octets(valeur, ou));
    else if (cle == "entrée") (cas->pas.empty() ? cas->entree : cas->pas.back().second) += octets(valeur, ou);
    else if (cle == "invite") {
      const std::string invite = octets(valeur, ou);
      if (invite.empty()) throw Impossible{ou + " : une invite a au moins un octet"};
      cas->pas.emplace_back(invite, "");
    } else if (cle == "fichier") {
      const std::string fichier = nom_de_fichier(nom, ou);
      const std::string ajout = contenu ? octets(*contenu, ou) : "";
      const auto deja = std::find_if(cas->fichiers.begin(), cas->fichiers.end(),
                                     [&](const auto& f) { return f.first == fichier; });
      if (deja != cas->fichiers.end()) deja->second += ajout;
      else cas->fichiers.emplace_back(fichier, ajout);
    } else if (cle == "sortie") cas->sortie = cas->sortie.value_or("") + octets(valeur, ou);
    else if (cle == "statut") {
      char* fin = nullptr;
      const std::string texte(valeur);
      errno = 0;
      const long n = std::strtol(texte.c_str(), &fin, 10);
      if (texte.empty() || *fin != '\0' || errno != 0 || n < 0 || n > 255)
        throw Impossible{ou + " : le statut est un nombre de 0 à 255"};
      cas->statut = static_cast<int>(n);
    } else if (cle == "erreur") {
      if (nom == "contient" && contenu && !contenu->empty()) {
        cas->erreur = true;
        cas->erreur_contient = octets(*contenu, ou);
        continue;
      }
      if (valeur != "vide" && valeur != "non-vide")
        throw Impossible{ou + " : « erreur vide », « erreur non-vide » ou « erreur contient TEXTE »"};
      cas->erreur = valeur == "non-vide";
      cas->erreur_contient.reset();
    } else if (cle == "résultat") {
      const std::string fichier = nom_de_fichier(nom, ou);
      auto deja = std::find_if(cas->resultats.begin(), cas->resultats.end(),
                               [&](const auto& r) { return r.first == fichier; });
      if (deja == cas->resultats.end()) {
        cas->resultats.emplace_back(fichier, std::nullopt);
        deja = cas->resultats.end() - 1;
      }
      if (contenu) deja->second = deja->second.value_or("") + octets(*contenu, ou);
    } else if (cle == "hasard") cas->hasard = true;
    else throw Impossible{ou + " : clé inconnue « " + cle + " »"};
  }
  if (table.cas.empty()) throw Impossible{chemin.string() + " : aucun cas"};
  return table;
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
    rendre(chemin_);
    fs::remove_all(chemin_, ignore);
  }
  Dossier(const Dossier&) = delete;
  Dossier& operator=(const Dossier&) = delete;
  const fs::path& chemin() const { return chemin_; }

 private:
  static void rendre(const fs::path& dossier) {
    std::error_code ignore;
    fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::add, ignore);
    for (fs::directory_iterator i(dossier, ignore), fin; !ignore && i != fin; i.increment(ignore))
      if (i->is_directory(ignore) && !i->is_symlink(ignore)) rendre(i->path());
  }
  fs::path chemin_;
};

std::string lire_fichier(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  std::string s;
  char tampon[65536];
  while (flux && s.size() <= plafond_sortie) {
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

// Runs `programme` on `cas` in a fresh folder and reports what it showed.
Execution executer(const fs::path& programme, const std::string& argv0, const Cas& cas,
                   const Lanceur& lanceur) {
  Dossier dossier;
  for (const auto& [nom, contenu] : cas.fichiers) {
    const fs::path chemin = dossier.chemin() / nom;
    std::error_code ignore;
    fs::create_directories(chemin.parent_path(), ignore);
    std::ofstream flux(chemin, std::ios::binary | std::ios::app);
    flux << contenu;
    if (!flux.flush()) throw Impossible{"impossible de préparer le fichier " + nom + " du cas " + cas.nom};
  }

  std::vector<std::string> mots = lanceur.emulateur;
  if (!mots.empty() && !lanceur.option_argv0.empty()) mots.insert(mots.end(), {lanceur.option_argv0, argv0});
  mots.push_back(mots.empty() ? argv0 : programme.string());
  mots.insert(mots.end(), cas.arguments.begin(), cas.arguments.end());
  const std::string chemin = lanceur.emulateur.empty() ? programme.string() : lanceur.emulateur.front();
  auto env = environnement(dossier.chemin());
  auto argv = pointeurs(mots);
  auto envp = pointeurs(env);

  int entree[2], sortie[2], erreur[2], echec[2];
  if (pipe2(entree, O_CLOEXEC) != 0 || pipe2(sortie, O_CLOEXEC) != 0 || pipe2(erreur, O_CLOEXEC) != 0 ||
      pipe2(echec, O_CLOEXEC) != 0)
    throw Impossible{"pipe : " + std::string(std::strerror(errno))};
  const pid_t pid = fork();
  if (pid < 0) throw Impossible{"fork : " + std::string(std::strerror(errno))};
  if (pid == 0) {
    // Its own process group, so that a time limit stops whatever the program started too.
    setpgid(0, 0);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signal(SIGCHLD, SIG_DFL);
    dup2(entree[0], STDIN_FILENO);
    dup2(sortie[1], STDOUT_FILENO);
    dup2(erreur[1], STDERR_FILENO);
    // The pipe that tells why exec failed is the only other descriptor the program gets, and it
    // closes with the exec.
    dup2(echec[1], 3);
    fcntl(3, F_SETFD, FD_CLOEXEC);
    close_range(4, ~0U, 0);
    const rlimit coeur{0, 0}, fichier{plafond_fichier, plafond_fichier};
    setrlimit(RLIMIT_CORE, &coeur);
    setrlimit(RLIMIT_FSIZE, &fichier);
    if (chdir(dossier.chemin().c_str()) == 0) execve(chemin.c_str(), argv.data(), envp.data());
    const int raison = errno;
    [[maybe_unused]] const ssize_t n = write(3, &raison, sizeof raison);
    _exit(127);
  }
  setpgid(pid, pid);  // either of the two calls may come first
  close(entree[0]);
  close(sortie[1]);
  close(erreur[1]);
  close(echec[1]);
  int vers = entree[1], de_sortie = sortie[0], d_erreur = erreur[0];
  fcntl(vers, F_SETFL, O_NONBLOCK);

  Execution ex;
  const auto limite = Horloge::now() + lanceur.delai;
  std::string a_donner = cas.entree;
  std::size_t donnes = 0, pas = 0, depuis = 0;
  bool attend = false, fini = false;
  int wstatus = 0;
  auto arreter = [&] {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  };
  for (;;) {
    if (!attend && donnes == a_donner.size() && vers >= 0) {
      if (pas < cas.pas.size() && !fini) attend = true;
      else fermer(vers);
    }
    // The next answer goes once its prompt has been shown since the answer before.
    if (attend && ex.sortie.size() >= depuis + cas.pas[pas].first.size() && ex.sortie.ends_with(cas.pas[pas].first)) {
      a_donner = cas.pas[pas].second;
      donnes = 0;
      depuis = ex.sortie.size();
      ++pas;
      attend = false;
      continue;
    }
    if (fini && de_sortie < 0 && d_erreur < 0) break;
    if (interruption != 0) {
      arreter();
      waitpid(pid, &wstatus, 0);
      throw Impossible{"interrompu"};
    }
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Horloge::now()).count();
    if (reste <= 0) {
      ex.delai = true;
      if (attend) {
        ex.invite = cas.pas[pas].first;
        ex.depuis = ex.sortie.substr(depuis);
        ex.premiere = pas == 0;
      }
      break;
    }
    pollfd fds[4] = {{de_sortie, POLLIN, 0},
                     {d_erreur, POLLIN, 0},
                     {!attend && donnes < a_donner.size() ? vers : -1, POLLOUT, 0},
                     {reveil[0], POLLIN, 0}};
    if (poll(fds, 4, static_cast<int>(std::min<long long>(reste, 60000))) < 0 && errno != EINTR)
      throw Impossible{"poll : " + std::string(std::strerror(errno))};
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char tampon[65536];
      const ssize_t n = read(fds[i].fd, tampon, sizeof tampon);
      if (n > 0) (i == 0 ? ex.sortie : ex.erreur).append(tampon, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR) fermer(i == 0 ? de_sortie : d_erreur);
    }
    if (ex.sortie.size() + ex.erreur.size() > plafond_sortie) {
      ex.deborde = true;
      break;
    }
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      const ssize_t n = write(vers, a_donner.data() + donnes, a_donner.size() - donnes);
      if (n > 0) donnes += static_cast<std::size_t>(n);
      else if (errno != EAGAIN && errno != EINTR) {
        // The program no longer reads: what it did not take is dropped.
        donnes = a_donner.size();
        pas = cas.pas.size();
      }
    }
    if (fds[3].revents != 0) {
      char vide[64];
      while (read(reveil[0], vide, sizeof vide) > 0) {
      }
    }
    // Exited, but not yet waited for: its group is stopped first, while its number still names it.
    siginfo_t info{};
    if (!fini && waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
      kill(-pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      fini = true;
      attend = false;
    }
  }
  if (!fini) {
    arreter();
    waitpid(pid, &wstatus, 0);
  }
  fermer(vers);
  fermer(de_sortie);
  fermer(d_erreur);
  int raison = 0;
  if (read(echec[0], &raison, sizeof raison) == static_cast<ssize_t>(sizeof raison))
    ex.lancement = std::strerror(raison);
  close(echec[0]);
  if (!ex.delai && !ex.deborde) {
    if (WIFEXITED(wstatus)) ex.statut = WEXITSTATUS(wstatus);
    else if (WIFSIGNALED(wstatus)) ex.signal = WTERMSIG(wstatus);
  }
  for (const auto& [nom, attendu] : cas.resultats) {
    const fs::path chemin_fichier = dossier.chemin() / nom;
    std::error_code ignore;
    if (fs::is_regular_file(chemin_fichier, ignore)) ex.fichiers[nom] = lire_fichier(chemin_fichier);
    else ex.fichiers[nom] = std::nullopt;
  }
  return ex;
}

// A signal by its name, and what it means in French.
std::string nom_du_signal(int numero) {
  const char* abrege = sigabbrev_np(numero);
  std::string nom = abrege != nullptr ? std::string("SIG") + abrege : "n° " + std::to_string(numero);
  const std::pair<int, const char*> sens[] = {
      {SIGSEGV, "accès à une adresse mémoire interdite"},
      {SIGABRT, "arrêt demandé par le programme : abort ou assert"},
      {SIGFPE, "erreur arithmétique, une division entière par zéro par exemple"},
      {SIGBUS, "accès mémoire mal aligné ou hors d'un fichier"},
      {SIGILL, "instruction illégale"},
      {SIGXFSZ, "fichier plus grand que la limite permise"},
      {SIGPIPE, "écriture dans un tube sans lecteur"},
      {SIGKILL, "tué"},
      {SIGTERM, "terminé"},
  };
  for (const auto& [s, texte] : sens)
    if (s == numero) return nom + " (" + texte + ")";
  return nom;
}

// What went wrong with a run on its own, whatever was expected; empty when it ended normally.
std::string incident(const Execution& ex, const Lanceur& lanceur) {
  const std::string delai = std::to_string(lanceur.delai.count()) + " s";
  if (!ex.lancement.empty()) return "le programme n'a pas pu être lancé : " + ex.lancement;
  if (ex.invite && ex.depuis.empty())
    return "l'invite " + cite(*ex.invite) + " n'est pas apparue en " + delai +
           " : le programme attend sa réponse sans l'avoir affichée (fflush(stdout) avant de lire ?)";
  // Another prompt than the awaited one, or the right one unfinished: what came is shown.
  if (ex.invite)
    return "l'invite " + cite(*ex.invite) + " n'est pas apparue en " + delai + " : le programme a écrit " +
           cite(ex.depuis) + (ex.premiere ? " depuis son départ" : " depuis la réponse précédente") + ", puis plus rien";
  if (ex.delai) return "le programme ne s'est pas terminé en " + delai;
  if (ex.deborde) return "le programme a écrit plus de 1 Mio : il a été arrêté";
  if (ex.signal != 0) return "le programme a été tué par le signal " + nom_du_signal(ex.signal);
  return {};
}

// Where the suite's models are looked for by default: next to the checker when it has data of its
// own beside it (the build tree, or an install elsewhere), else where the build installed them.
fs::path pres_de_moi(const char* sous) {
  std::error_code ignore;
  const fs::path moi = fs::read_symlink("/proc/self/exe", ignore);
  if (ignore) return {};
  return moi.parent_path() / sous;
}

const char* usage =
    "usage : programmes-console-verifier [--exercice N] [--donnees DOSSIER] [--modeles DOSSIER]\n"
    "                                    [--delai SECONDES] PROGRAMME EXÉCUTABLE\n";

struct Options {
  bool aide = false;
  std::optional<int> exercice;
  fs::path donnees, modeles;
  Lanceur lanceur;
  std::string programme;
  fs::path executable;
};

Options options(int argc, char** argv) {
  Options o;
  std::vector<std::string> restes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto valeur = [&]() -> std::string {
      if (i + 1 >= argc) throw Impossible{"l'option " + a + " attend une valeur\n" + usage};
      return argv[++i];
    };
    auto nombre = [&](int haut) {
      const std::string v = valeur();
      char* fin = nullptr;
      errno = 0;
      const long n = std::strtol(v.c_str(), &fin, 10);
      if (v.empty() || *fin != '\0' || errno != 0 || n < 1 || n > haut)
        throw Impossible{"l'option " + a + " attend un nombre de 1 à " + std::to_string(haut) + ", pas « " + v + " »"};
      return static_cast<int>(n);
    };
    if (a == "--aide" || a == "--help") o.aide = true;
    else if (a == "--exercice") o.exercice = nombre(99);
    else if (a == "--donnees") o.donnees = valeur();
    else if (a == "--modeles") o.modeles = valeur();
    else if (a == "--delai") o.lanceur.delai = std::chrono::seconds(nombre(3600));
    else if (a == "--emulateur") o.lanceur.emulateur.push_back(valeur());
    else if (a == "--emulateur-argv0") o.lanceur.option_argv0 = valeur();
    else if (a == "--") {
      for (++i; i < argc; ++i) restes.emplace_back(argv[i]);
    } else if (a.size() > 1 && a[0] == '-') throw Impossible{"option inconnue : " + a + "\n" + usage};
    else restes.push_back(a);
  }
  if (!o.aide && restes.size() != 2) throw Impossible{std::string(usage)};
  if (o.aide) return o;
  o.programme = restes[0];
  o.executable = restes[1];
  return o;
}

// Runs the whole table and writes the report; the exit status.
int verifier(const Options& o) {
  if (o.aide) {
    std::fputs(usage, stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
  }
  const Programme* programme = nullptr;
  for (const auto& p : programmes)
    if (o.programme == p.nom || o.programme == p.ascii) programme = &p;
  if (programme == nullptr) {
    std::string liste;
    for (const auto& p : programmes) liste += std::string(liste.empty() ? "" : ", ") + p.nom;
    throw Impossible{"programme inconnu : « " + o.programme + " » ; les programmes sont " + liste};
  }
  std::error_code ignore;
  const fs::path executable = fs::absolute(o.executable, ignore);
  if (!fs::is_regular_file(executable, ignore) || access(executable.c_str(), X_OK) != 0)
    throw Impossible{"« " + o.executable.string() + " » n'est pas un fichier exécutable"};

  fs::path donnees = o.donnees;
  if (donnees.empty()) {
    donnees = pres_de_moi("../share/programmes-console");
    if (donnees.empty() || !fs::is_directory(donnees / "cas", ignore)) donnees = VERIFIER_DONNEES;
  }
  const fs::path fichier = o.exercice ? donnees / "exercices" / (std::string(programme->nom) + "-" + std::to_string(*o.exercice) + ".cas")
                                      : donnees / "cas" / (std::string(programme->nom) + ".cas");
  if (o.exercice && !fs::exists(fichier, ignore)) {
    // Those that there are, so that a typing mistake shows the way.
    std::vector<int> numeros;
    for (int n = 1; n <= 99; ++n)
      if (fs::exists(donnees / "exercices" / (std::string(programme->nom) + "-" + std::to_string(n) + ".cas"), ignore))
        numeros.push_back(n);
    std::string liste;
    for (const int n : numeros) liste += (liste.empty() ? "" : ", ") + std::to_string(n);
    throw Impossible{"pas d'exercice " + std::to_string(*o.exercice) + " pour " + programme->nom + " (" + fichier.string() + ") ; " +
                     (numeros.empty() ? std::string("il n'en a aucun") : "ses exercices : " + liste)};
  }
  const Table table = lire_table(fichier);

  // Challenger's model lists the score file at its installed place, not the case's: its cases
  // say everything they judge.
  const bool sans_modele = std::string_view(programme->nom) == "Challenger";
  auto complet = [](const Cas& c) {
    return c.sortie && c.statut && c.erreur &&
           std::all_of(c.resultats.begin(), c.resultats.end(), [](const auto& r) { return r.second.has_value(); });
  };
  fs::path modele;
  for (const auto& c : table.cas) {
    if (complet(c)) continue;
    if (sans_modele)
      throw Impossible{fichier.string() + ":" + std::to_string(c.ligne) + " : un cas de Challenger écrit sa sortie, son statut et son erreur"};
    if (!modele.empty()) break;
    fs::path dossier = o.modeles;
    if (dossier.empty()) {
      dossier = pres_de_moi("");
      if (!fs::exists(dossier / programme->nom, ignore) && !fs::exists(dossier / programme->ascii, ignore))
        dossier = VERIFIER_MODELES;
    }
    for (const char* nom : {programme->nom, programme->ascii})
      if (modele.empty() && access((dossier / nom).c_str(), X_OK) == 0) modele = fs::absolute(dossier / nom, ignore);
    if (modele.empty())
      throw Impossible{"le modèle " + std::string(programme->nom) + " est introuvable dans " + dossier.string() + " (--modeles DOSSIER)"};
  }

  if (o.exercice) {
    // "d'envers", "d'Affluence": French elides the preposition before a vowel.
    const bool voyelle = std::string_view("AEIOUaeiou").find(programme->nom[0]) != std::string_view::npos;
    std::printf("Exercice %d %s%s :\n", *o.exercice, voyelle ? "d'" : "de ", programme->nom);
    for (const auto& l : table.enonce) std::printf("  %s\n", l.c_str());
    std::printf("\n");
  }
  // Both runs see the same argv[0], as a learner types it in their folder.
  const std::string argv0 = std::string("./") + programme->nom;
  int reussis = 0, echoues = 0;
  bool modele_en_faute = false;
  for (const auto& c : table.cas) {
    Execution attendu, obtenu;
    for (int essai = 0;; ++essai) {
      const std::time_t avant = std::time(nullptr);
      if (!complet(c)) attendu = executer(modele, argv0, c, o.lanceur);
      obtenu = executer(executable, argv0, c, o.lanceur);
      // Two runs of a random program draw the same values only within one second of the clock.
      if (!c.hasard || obtenu.sortie == attendu.sortie || std::time(nullptr) == avant || essai + 1 == essais_hasard) break;
    }
    std::vector<std::string> fautes;
    std::string details;
    // A model that fails its own case gives nothing to compare with: the checker's fault.
    if (const std::string faute = complet(c) ? "" : incident(attendu, o.lanceur); !faute.empty()) {
      std::fflush(stdout);
      std::fprintf(stderr, "programmes-console-verifier: le modèle %s échoue au cas %s (%s:%d) : %s\n",
                   modele.c_str(), c.nom.c_str(), fichier.c_str(), c.ligne, faute.c_str());
      modele_en_faute = true;
      ++echoues;
      continue;
    }
    const std::string sortie = c.sortie.value_or(attendu.sortie);
    const int statut = c.statut.value_or(attendu.statut);
    const bool erreur = c.erreur.value_or(!attendu.erreur.empty());
    if (const std::string faute = incident(obtenu, o.lanceur); !faute.empty()) fautes.push_back(faute);
    else {
      if (obtenu.sortie != sortie) {
        const auto [raison, lignes] = difference("la sortie", sortie, obtenu.sortie);
        fautes.push_back(raison);
        details += lignes;
      }
      if (obtenu.statut != statut)
        fautes.push_back("le statut de sortie est " + std::to_string(obtenu.statut) + " au lieu de " + std::to_string(statut));
      if (erreur && obtenu.erreur.empty()) fautes.push_back("la sortie d'erreur est vide, un message y était attendu");
      else if (c.erreur_contient && obtenu.erreur.find(*c.erreur_contient) == std::string::npos) {
        const std::string premiere = obtenu.erreur.substr(0, obtenu.erreur.find('\n'));
        fautes.push_back("la sortie d'erreur ne contient pas " + cite(*c.erreur_contient) + " : " + cite(premiere.substr(0, 200)));
      }
      if (!erreur && !obtenu.erreur.empty()) {
        const std::string premiere = obtenu.erreur.substr(0, obtenu.erreur.find('\n'));
        fautes.push_back("un message sur la sortie d'erreur, qui devait rester vide : " + cite(premiere.substr(0, 200)));
      }
      for (const auto& [nom, octets_attendus] : c.resultats) {
        const std::optional<std::string> voulu = octets_attendus ? octets_attendus : attendu.fichiers[nom];
        const std::optional<std::string>& vu = obtenu.fichiers[nom];
        if (voulu == vu) continue;
        if (!vu) fautes.push_back("le fichier " + nom + " n'a pas été écrit");
        else if (!voulu) fautes.push_back("le fichier " + nom + " ne devait pas être écrit");
        else {
          const auto [raison, lignes] = difference("le fichier " + nom, *voulu, *vu, nom);
          fautes.push_back(raison);
          details += lignes;
        }
      }
    }
    if (fautes.empty()) {
      ++reussis;
      continue;
    }
    ++echoues;
    for (const auto& f : fautes) std::printf("échec %s : %s\n", c.nom.c_str(), f.c_str());
    if (!c.decrit.empty()) std::printf("  cas : %s\n", c.decrit.c_str());
    for (const auto& a : c.arguments) std::printf("  argument : %s\n", cite(a).c_str());
    for (const auto& [nom, contenu] : c.fichiers) std::printf("  fichier %s : %s\n", nom.c_str(), cite(contenu).c_str());
    std::string tape = c.entree;
    for (const auto& [invite, reponse] : c.pas) tape += reponse;
    std::printf("  entrée : %s\n", tape.empty() ? "(rien)" : lisible(tape, true).c_str());
    std::fputs(details.c_str(), stdout);
    // Each failing case is seen as soon as it is judged, and a report that no one reads any more
    // (a pager or head gone) stops the remaining runs.
    if (std::fflush(stdout) != 0)
      throw Impossible{"écriture du rapport impossible : " + std::string(std::strerror(errno))};
  }
  std::printf("%d cas réussi%s, %d échoué%s\n", reussis, reussis > 1 ? "s" : "", echoues, echoues > 1 ? "s" : "");
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    throw Impossible{"écriture du rapport impossible : " + std::string(std::strerror(errno))};
  if (modele_en_faute) return 2;
  return echoues == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A standard descriptor closed when the checker starts would be taken by one of its pipes,
  // which the child's dup2 onto the same number would then leave closed at the exec.
  for (int fd = 0; fd <= 2; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd) return 2;
  // The system's reasons in the user's language and characters; the programs run in the C locale
  // all the same.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  // The report's lost writes are said, not a SIGPIPE; the children get it back.
  signal(SIGPIPE, SIG_IGN);
  if (pipe2(reveil, O_CLOEXEC | O_NONBLOCK) != 0) {
    std::perror("programmes-console-verifier: pipe");
    return 2;
  }
  // An interruption stops the program under test and removes its folder before the checker ends.
  struct sigaction action {};
  action.sa_handler = signale;
  sigemptyset(&action.sa_mask);
  for (const int s : {SIGCHLD, SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  try {
    return verifier(options(argc, argv));
  } catch (const Impossible& i) {
    std::fflush(stdout);
    if (interruption != 0) {
      signal(interruption, SIG_DFL);
      raise(interruption);
    }
    std::fprintf(stderr, "programmes-console-verifier: %s%s", i.message.c_str(), i.message.ends_with('\n') ? "" : "\n");
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "programmes-console-verifier: %s\n", e.what());
    return 2;
  }
}
