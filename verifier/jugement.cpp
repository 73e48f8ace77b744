// Judging a run and reporting it: the first difference of two texts with the lines around it,
// bytes shown as a learner reads them, a signal named in French.
#include "jugement.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace verificateur {

namespace {

// The length of the valid UTF-8 sequence at `i`, its code point in `point`; 0 when none starts there.
std::size_t longueur_utf8(std::string_view s, std::size_t i, char32_t& point) {
  const auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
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
  // Overlong forms, surrogates and what lies beyond Unicode are no characters.
  const char32_t minimum = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (point < minimum || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return 0;
  return n;
}

// Whether a report shows a character as itself. Not the C1 controls; nor the marks that combine
// with the character before and the invisible formatting ones: shown as themselves they would sit
// on the report's own space or quote, or not be seen at all (a score's bytes CD 81 are a combining
// accent; a decomposed é is e and such a mark).
bool montrable(char32_t point) {
  if (point < 0xA0) return false;
  constexpr std::pair<char32_t, char32_t> invisibles[] = {
      {0x00AD, 0x00AD}, {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F},
      {0x2028, 0x202E}, {0x2060, 0x206F}, {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F},
      {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}};
  for (const auto& [bas, haut] : invisibles)
    if (point >= bas && point <= haut) return false;
  return true;
}

// The length of the character at `i` when the report shows it as itself; 0 when its bytes are
// shown escaped.
std::size_t caractere_montre(std::string_view s, std::size_t i) {
  char32_t point = 0;
  const std::size_t n = longueur_utf8(s, i, point);
  return n > 0 && montrable(point) ? n : 0;
}

// Bytes as a learner reads them: the characters shown as themselves, a backslash doubled, a tab, a
// NUL and every other control or stray byte escaped as in the case files, spaces at the end made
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
    else if (const std::size_t n = caractere_montre(octets, i); n > 0) {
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

// Whether bytes are data rather than text, better read as a dump than escaped in a line: of 16
// bytes or more, a quarter or more that a line would show escaped (a score file's records). A
// text with a stray byte stays a text.
bool binaire(std::string_view octets) {
  std::size_t echappes = 0;
  for (std::size_t i = 0; i < octets.size();) {
    const auto u = static_cast<unsigned char>(octets[i]);
    std::size_t n = u == '\n' || u == '\t' || (u >= 0x20 && u < 0x7F) ? 1 : caractere_montre(octets, i);
    if (n == 0) {
      ++echappes;
      n = 1;
    }
    i += n;
  }
  return octets.size() >= 16 && echappes * 4 >= octets.size();
}

// The bytes shown per line of a dump.
constexpr std::size_t par_ligne = 16;

// Bytes as a dump, one indented line for each 16 from `debut` to `fin`: the offset of the first in
// decimal, as od -A d counts (from `origine`, where `octets` lie in a longer text), each byte in
// hexadecimal, and those that are printable ASCII as themselves.
std::string vidage(std::string_view octets, std::size_t debut = 0, std::size_t fin = std::string_view::npos,
                   std::size_t origine = 0) {
  std::string vu;
  for (std::size_t ligne = debut; ligne < std::min(fin, octets.size()); ligne += par_ligne) {
    char champ[32];
    std::snprintf(champ, sizeof champ, "    %07zu ", origine + ligne);
    vu += champ;
    std::string texte;
    for (std::size_t i = ligne; i < ligne + par_ligne; ++i) {
      if (i >= octets.size()) {
        vu += "   ";
        continue;
      }
      const auto u = static_cast<unsigned char>(octets[i]);
      std::snprintf(champ, sizeof champ, " %02x", u);
      vu += champ;
      texte += u >= 0x20 && u < 0x7F ? static_cast<char>(u) : '.';
    }
    vu += "  " + texte + "\n";
  }
  return vu;
}

// A text of several lines, each indented under the report line it belongs to; data as a dump,
// whose offsets count from `origine`.
std::string bloc(std::string_view octets, std::size_t origine = 0) {
  if (octets.empty()) return "    (rien)\n";
  if (binaire(octets)) return vidage(octets, 0, std::string_view::npos, origine);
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

// What a case gives the program, on one line: its start only when it is long (a drawn case's
// megabyte), with its size.
std::string apercu(std::string_view octets) {
  constexpr std::size_t montre = 300;
  if (octets.size() <= montre) return lisible(octets, true);
  return lisible(octets.substr(0, montre), true) + "… (" + std::to_string(octets.size()) + " octets en tout)";
}

// The same for data shown as a dump: its first lines only when it is long.
std::string vidage_apercu(std::string_view octets) {
  constexpr std::size_t montre = 320;
  if (octets.size() <= montre) return vidage(octets);
  return vidage(octets, 0, montre) + "    … (" + std::to_string(octets.size()) + " octets en tout)\n";
}

// The column of the byte that follows `ligne`, in characters as a learner counts them; a byte
// that the report shows escaped counts as one.
std::size_t colonne(std::string_view ligne) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < ligne.size(); ++n) {
    const std::size_t longueur = caractere_montre(ligne, i);
    i += longueur > 0 ? longueur : 1;
  }
  return n + 1;
}

// The lines of a text, each with its newline.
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

// The bytes of a line that a report shows at most, about two lines of a terminal.
constexpr std::size_t largeur = 160;

// Where line `n` of `l` starts, in bytes.
std::size_t debut_de_ligne(const std::vector<std::string_view>& l, std::size_t n) {
  std::size_t octets = 0;
  for (std::size_t i = 0; i < std::min(n, l.size()); ++i) octets += l[i].size();
  return octets;
}

// Why data `obtenu` is not `attendu`, which first differ at byte `octet`, and their dumps: whole
// when short, else from two lines before the difference, over four lines.
std::pair<std::string, std::string> difference_d_octets(const std::string& quoi, std::string_view attendu,
                                                        std::string_view obtenu, std::size_t octet,
                                                        const std::string& lequel) {
  std::string raison = quoi;
  if (octet == obtenu.size()) raison += " s'arrête trop tôt, à l'octet ";
  else if (octet == attendu.size()) raison += " continue après la fin attendue, à l'octet ";
  else raison += " diffère à l'octet ";
  raison += std::to_string(octet + 1);
  std::size_t debut = 0, fin = std::max(attendu.size(), obtenu.size());
  std::string octets;
  if (fin > 12 * par_ligne) {
    debut = octet / par_ligne * par_ligne;
    debut = debut >= 2 * par_ligne ? debut - 2 * par_ligne : 0;
    fin = std::min(fin, debut + 4 * par_ligne);
    octets = " (octets " + std::to_string(debut + 1) + " à " + std::to_string(fin) + ")";
  }
  auto montre = [&](std::string_view o) { return o.size() <= debut ? std::string("    (rien)\n") : vidage(o, debut, fin); };
  return {raison, "  " + lequel + "attendu" + octets + " :\n" + montre(attendu) +
                  "  " + lequel + "obtenu" + octets + " :\n" + montre(obtenu)};
}

// The lines `premiere` to `derniere` of `l`, and where they start in the whole text; a long line
// cut around the byte `colonne_octet` where it is the first difference's, `ligne` (from 1), or to its
// beginning elsewhere, what is left out marked, and the line's length said.
std::string extrait(const std::vector<std::string_view>& l, std::size_t premiere, std::size_t derniere,
                    std::size_t ligne, std::size_t colonne_octet) {
  std::string texte, notes;
  for (std::size_t i = premiere; i < std::min(derniere, l.size()); ++i) {
    const std::string_view entiere = l[i];
    const bool fin = entiere.ends_with('\n');
    const std::string_view sans = entiere.substr(0, entiere.size() - (fin ? 1 : 0));
    if (sans.size() <= largeur) {
      texte.append(entiere);
      continue;
    }
    std::size_t depart = i + 1 == ligne && colonne_octet > largeur / 3 ? colonne_octet - largeur / 3 : 0;
    depart = std::min(depart, sans.size() - largeur);
    std::size_t bout = depart + largeur;
    // Not inside a character: its continuation bytes go with it.
    while (depart > 0 && (static_cast<unsigned char>(sans[depart]) & 0xC0) == 0x80) --depart;
    while (bout < sans.size() && (static_cast<unsigned char>(sans[bout]) & 0xC0) == 0x80) ++bout;
    texte += (depart > 0 ? "…" : "") + std::string(sans.substr(depart, bout - depart)) + (bout < sans.size() ? "…" : "") +
             (fin ? "\n" : "");
    notes += "    (ligne " + std::to_string(i + 1) + " : " + std::to_string(sans.size()) + " octets, montrée de l'octet " +
             std::to_string(depart + 1) + " à l'octet " + std::to_string(bout) + ")\n";
  }
  return bloc(texte, debut_de_ligne(l, premiere)) + notes;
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
  const std::string lequel = fichier.empty() ? "" : "fichier " + fichier + " ";
  if (binaire(attendu)) return difference_d_octets(q, attendu, obtenu, octet, lequel);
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
  const std::size_t colonne_octet = octet - depuis;
  std::string details;
  const std::string lignes = court ? "" : " (lignes " + std::to_string(premiere + 1) + " à " +
                                             std::to_string(derniere) + ")";
  details += "  " + lequel + "attendu" + lignes + " :\n" + extrait(a, premiere, derniere, ligne, colonne_octet);
  details += "  " + lequel + "obtenu" + lignes + " :\n" + extrait(o, premiere, derniere, ligne, colonne_octet);
  return {raison, details};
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

// The end of an output under a report line: whole when short, else its last four lines (or its
// last 4000 bytes, or a dump's last four lines).
std::string fin_de(std::string_view sortie) {
  if (binaire(sortie) && sortie.size() > 12 * par_ligne) {
    const std::size_t debut = (sortie.size() - 1) / par_ligne * par_ligne - 3 * par_ligne;
    return " (octets " + std::to_string(debut + 1) + " à " + std::to_string(sortie.size()) + ") :\n" + vidage(sortie, debut);
  }
  const auto l = lignes_de(sortie);
  if (binaire(sortie) || (l.size() <= 12 && sortie.size() <= 4000)) return " :\n" + bloc(sortie);
  const std::size_t premiere = l.size() > 4 ? l.size() - 4 : 0;
  std::string texte;
  for (std::size_t i = premiere; i < l.size(); ++i) texte.append(l[i]);
  if (texte.size() > 4000) texte.erase(0, texte.size() - 4000);
  return " (lignes " + std::to_string(premiere + 1) + " à " + std::to_string(l.size()) + ") :\n" + bloc(texte);
}

void ajouter(Jugement& jugement, const std::pair<std::string, std::string>& ecart) {
  jugement.fautes.push_back(ecart.first);
  jugement.details += ecart.second;
}

// The first line of a standard error, cut short enough for a sentence.
std::string premiere_ligne(const std::string& erreur) { return erreur.substr(0, erreur.find('\n')).substr(0, 200); }

void juger_l_erreur(const Cas& cas, bool attendue, const std::string& erreur, Jugement& jugement) {
  if (attendue && erreur.empty()) jugement.fautes.push_back("la sortie d'erreur est vide, un message y était attendu");
  else if (cas.erreur_contient && erreur.find(*cas.erreur_contient) == std::string::npos)
    jugement.fautes.push_back("la sortie d'erreur ne contient pas " + cite(*cas.erreur_contient) + " : " +
                              cite(premiere_ligne(erreur)));
  if (!attendue && !erreur.empty())
    jugement.fautes.push_back("un message sur la sortie d'erreur, qui devait rester vide : " + cite(premiere_ligne(erreur)));
}

// A file as a run left it; nothing when there was none.
std::optional<std::string> laisse(const Execution& ex, const std::string& nom) {
  const auto f = ex.fichiers.find(nom);
  return f == ex.fichiers.end() ? std::nullopt : f->second;
}

void juger_le_fichier(const std::string& nom, const std::optional<std::string>& voulu,
                      const std::optional<std::string>& vu, Jugement& jugement) {
  if (voulu == vu) return;
  if (!vu) jugement.fautes.push_back("le fichier " + nom + " n'a pas été écrit");
  else if (!voulu) jugement.fautes.push_back("le fichier " + nom + " ne devait pas être écrit");
  else ajouter(jugement, difference("le fichier " + nom, *voulu, *vu, nom));
}

// A file the case made and the program only reads: there still, and unchanged.
void juger_le_lu(const std::string& nom, const std::string& voulu, const std::optional<std::string>& vu,
                 Jugement& jugement) {
  if (!vu) jugement.fautes.push_back("le fichier " + nom + " a disparu, il devait seulement être lu");
  else if (*vu != voulu) ajouter(jugement, difference("le fichier " + nom + ", qui devait seulement être lu,", voulu, *vu, nom));
}

// Standard output on a full disk: the loss said on standard error and in the status, as the
// model says it; without a model's run, said at all.
void juger_le_disque_plein(const Execution& attendu, const Execution& obtenu, Jugement& jugement) {
  if (attendu.statut < 0) {
    if (obtenu.statut == 0) jugement.fautes.push_back("le code de retour est 0 : l'écriture perdue n'est pas signalée");
    if (obtenu.erreur.empty()) jugement.fautes.push_back("la sortie d'erreur est vide, un message y était attendu");
    return;
  }
  if (obtenu.statut != attendu.statut)
    jugement.fautes.push_back("le code de retour est " + std::to_string(obtenu.statut) + " au lieu de " + std::to_string(attendu.statut));
  if (obtenu.erreur.empty() && !attendu.erreur.empty())
    jugement.fautes.push_back("la sortie d'erreur est vide, le modèle y écrit " + cite(premiere_ligne(attendu.erreur)));
  else if (obtenu.erreur != attendu.erreur)
    ajouter(jugement, difference("la sortie d'erreur", attendu.erreur, obtenu.erreur));
}

// The motif of a judgement: its sentences with each number as #, and what the output has at its
// first difference, up to eight bytes on the line, on both sides.
std::string motif(const std::vector<std::string>& fautes, std::string_view attendu, std::string_view obtenu) {
  std::string m;
  for (const auto& f : fautes) {
    for (std::size_t i = 0; i < f.size(); ++i)
      if (f[i] < '0' || f[i] > '9') m += f[i];
      else if (m.empty() || m.back() != '#') m += '#';
    m += '\n';
  }
  if (attendu == obtenu) return m;
  std::size_t octet = 0;
  while (octet < attendu.size() && octet < obtenu.size() && attendu[octet] == obtenu[octet]) ++octet;
  for (const std::string_view texte : {attendu, obtenu}) {
    const std::string_view suite = texte.substr(octet, 8);
    m += std::string(suite.substr(0, suite.find('\n'))) + '\n';
  }
  return m;
}

}  // namespace

std::string incident(const Execution& ex, const Lanceur& lanceur) {
  const std::string delai = std::to_string(lanceur.delai.count()) + " s";
  if (!ex.lancement.empty()) return "le programme n'a pas pu être lancé : " + ex.lancement;
  if (ex.invite && ex.ecrit_depuis.empty())
    return "l'invite " + cite(*ex.invite) + " n'est pas apparue en " + delai +
           " : le programme attend sa réponse sans l'avoir affichée (fflush(stdout) avant de lire ?)";
  // Another prompt than the awaited one, or the right one unfinished: what came is shown.
  // Of a long text, its end, which the prompt was awaited after.
  if (ex.invite) {
    const std::string& ecrit = ex.ecrit_depuis;
    const std::string vu = ecrit.size() <= largeur
                               ? cite(ecrit)
                               : "« …" + lisible(std::string_view(ecrit).substr(ecrit.size() - largeur), true) + " » (" +
                                     std::to_string(ecrit.size()) + " octets)";
    return "l'invite " + cite(*ex.invite) + " n'est pas apparue en " + delai + " : le programme a écrit " + vu +
           (ex.premiere_invite ? " depuis son départ" : " depuis la réponse précédente") + ", puis plus rien";
  }
  if (ex.delai) return "le programme ne s'est pas terminé en " + delai;
  if (ex.deborde) return "le programme a écrit plus de 1 Mio : il a été arrêté";
  if (ex.encombre) return "le programme a mis plus de 64 Mio ou plus de 1024 fichiers dans son dossier : il a été arrêté";
  if (ex.arret != 0)
    return "le programme s'est arrêté (signal " + nom_du_signal(ex.arret) + ") au lieu de se terminer : il a été tué";
  if (ex.signal != 0) return "le programme a été tué par le signal " + nom_du_signal(ex.signal);
  if (ex.restes != 0)
    return "le programme a laissé " + std::to_string(ex.restes) + " processus en marche après sa fin : " +
           (ex.restes > 1 ? "ils ont été tués" : "il a été tué");
  return {};
}

Jugement juger(const Cas& cas, const Execution& attendu, const Execution& obtenu, const Lanceur& lanceur) {
  Jugement jugement;
  if (const std::string faute = incident(obtenu, lanceur); !faute.empty()) {
    jugement.fautes.push_back(faute);
    jugement.motif = motif(jugement.fautes, "", "");
    // What a program killed or stopped wrote before it, the last lines of a long output: where it
    // had got to.
    if (obtenu.signal != 0 || obtenu.delai || obtenu.arret != 0) jugement.details = "  sortie avant l'arrêt" + fin_de(obtenu.sortie);
    return jugement;
  }
  if (cas.disque_plein) {
    juger_le_disque_plein(attendu, obtenu, jugement);
    jugement.motif = motif(jugement.fautes, attendu.erreur, obtenu.erreur);
    return jugement;
  }
  const std::string sortie = cas.sortie.value_or(attendu.sortie);
  const int statut = cas.statut.value_or(attendu.statut);
  if (obtenu.sortie != sortie) ajouter(jugement, difference("la sortie", sortie, obtenu.sortie));
  if (obtenu.statut != statut)
    jugement.fautes.push_back("le code de retour est " + std::to_string(obtenu.statut) + " au lieu de " + std::to_string(statut));
  juger_l_erreur(cas, cas.erreur.value_or(!attendu.erreur.empty()), obtenu.erreur, jugement);
  for (const auto& [nom, ecrit] : cas.resultats) {
    juger_le_fichier(nom, ecrit ? ecrit : laisse(attendu, nom), laisse(obtenu, nom), jugement);
    // The permissions, where the model made the file: 0600 is not 0644.
    const auto voulus = attendu.droits.find(nom), vus = obtenu.droits.find(nom);
    if (voulus != attendu.droits.end() && vus != obtenu.droits.end() && voulus->second != vus->second) {
      char texte[64];
      std::snprintf(texte, sizeof texte, "les droits %04o au lieu de %04o", vus->second, voulus->second);
      jugement.fautes.push_back("le fichier " + nom + " a " + texte);
    }
  }
  // Not a structured binding, which a lambda of clang before 16 cannot capture.
  for (const auto& fichier : cas.fichiers)
    if (std::none_of(cas.resultats.begin(), cas.resultats.end(), [&](const auto& r) { return r.first == fichier.first; }))
      juger_le_lu(fichier.first, fichier.second, laisse(obtenu, fichier.first), jugement);
  jugement.motif = motif(jugement.fautes, sortie, obtenu.sortie);
  return jugement;
}

std::string en_table(const Cas& cas) {
  std::string t = "cas " + cas.nom + "\n";
  if (!cas.decrit.empty()) t.append("  décrit ").append(cas.decrit).append("\n");
  auto ligne = [&](std::string_view cle, std::string_view octets) {
    t.append("  ").append(cle);
    if (!octets.empty()) t.append(" ").append(lisible(octets, true));
    t.append("\n");
  };
  // A value of several lines on as many directives, which add up.
  auto lignes = [&](std::string_view cle, std::string_view octets) {
    std::size_t debut = 0;
    do {
      const std::size_t fin = std::min(octets.size(), octets.find('\n', debut));
      ligne(cle, octets.substr(debut, fin + 1 - debut));
      debut = fin + 1;
    } while (debut < octets.size());
  };
  for (const auto& a : cas.arguments) ligne("argument", a);
  for (const auto& [nom, contenu] : cas.fichiers) lignes("fichier " + nom, contenu);
  std::string tape = cas.entree;
  for (const auto& etape : cas.etapes) tape += etape.second;
  if (!tape.empty()) lignes("entrée", tape);
  for (const auto& r : cas.resultats) ligne("résultat " + r.first, "");
  return t;
}

void rapporter(const Cas& cas, const Jugement& jugement) {
  for (const auto& f : jugement.fautes) std::printf("échec %s : %s\n", cas.nom.c_str(), f.c_str());
  if (!cas.decrit.empty()) std::printf("  cas : %s\n", cas.decrit.c_str());
  for (const auto& a : cas.arguments) std::printf("  argument : « %s »\n", apercu(a).c_str());
  for (const auto& [nom, contenu] : cas.fichiers) {
    if (binaire(contenu)) std::printf("  fichier %s :\n%s", nom.c_str(), vidage_apercu(contenu).c_str());
    else std::printf("  fichier %s : « %s »\n", nom.c_str(), apercu(contenu).c_str());
  }
  std::string tape = cas.entree;
  for (const auto& [invite, reponse] : cas.etapes) tape += reponse;
  if (binaire(tape)) std::printf("  entrée :\n%s", vidage_apercu(tape).c_str());
  else std::printf("  entrée : %s\n", tape.empty() ? "(rien)" : apercu(tape).c_str());
  if (cas.disque_plein) std::printf("  sortie standard : /dev/full, un disque plein\n");
  std::fputs(jugement.details.c_str(), stdout);
  // Each failing case is seen as soon as it is judged, and a report that no one reads any more
  // (a pager or head gone) stops the remaining runs.
  vider_le_rapport();
}

void vider_le_rapport() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return;
  // A reader who stopped reading (head, a pager quit) chose to: the status says the report is
  // cut short, without a message that would read as a fault.
  if (errno == EPIPE) throw Impossible{};
  throw Impossible{"écriture du rapport impossible : " + std::string(std::strerror(errno))};
}

}  // namespace verificateur
