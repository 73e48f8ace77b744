// The case format: one directive a line, a key and its value; `man programmes-console-verifier`
// describes it under FICHIERS DE CAS.
#include "cas.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

namespace verificateur {

namespace {

namespace fs = std::filesystem;

int chiffre_hexadecimal(char c, const std::string& ou) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw Impossible{ou + " : \\x attend deux chiffres hexadécimaux"};
}

// The bytes of a directive's value: its C escapes decoded. `ou` names the line, for the messages.
std::string decoder(std::string_view texte, const std::string& ou) {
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
      case 'x':
        if (i + 2 >= texte.size()) throw Impossible{ou + " : \\x attend deux chiffres hexadécimaux"};
        s += static_cast<char>(chiffre_hexadecimal(texte[i + 1], ou) * 16 + chiffre_hexadecimal(texte[i + 2], ou));
        i += 2;
        break;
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

// One line of a case, as the reader of its key gets it.
struct Directive {
  std::string_view valeur;  // all that follows the key and its space
  // For the two keys that name a file: the name, up to a space, and what follows it, if anything.
  std::string_view nom;
  std::optional<std::string_view> contenu;
  const std::string& ou;  // the file and the line, for the messages
};

void cle_invite(Cas& cas, const Directive& d) {
  const std::string invite = decoder(d.valeur, d.ou);
  if (invite.empty()) throw Impossible{d.ou + " : une invite a au moins un octet"};
  cas.etapes.emplace_back(invite, "");
}

// A file named twice is written once, its contents one after the other.
void cle_fichier(Cas& cas, const Directive& d) {
  const std::string fichier = nom_de_fichier(d.nom, d.ou);
  const std::string ajout = d.contenu ? decoder(*d.contenu, d.ou) : "";
  const auto deja = std::find_if(cas.fichiers.begin(), cas.fichiers.end(),
                                 [&](const auto& f) { return f.first == fichier; });
  if (deja != cas.fichiers.end()) deja->second += ajout;
  else cas.fichiers.emplace_back(fichier, ajout);
}

void cle_statut(Cas& cas, const Directive& d) {
  char* fin = nullptr;
  const std::string texte(d.valeur);
  errno = 0;
  const long n = std::strtol(texte.c_str(), &fin, 10);
  if (texte.empty() || *fin != '\0' || errno != 0 || n < 0 || n > 255)
    throw Impossible{d.ou + " : « statut » attend un code de retour, un nombre de 0 à 255"};
  cas.statut = static_cast<int>(n);
}

void cle_erreur(Cas& cas, const Directive& d) {
  if (d.nom == "contient" && d.contenu && !d.contenu->empty()) {
    cas.erreur = true;
    cas.erreur_contient = decoder(*d.contenu, d.ou);
    return;
  }
  if (d.valeur != "vide" && d.valeur != "non-vide")
    throw Impossible{d.ou + " : « erreur vide », « erreur non-vide » ou « erreur contient TEXTE »"};
  cas.erreur = d.valeur == "non-vide";
  cas.erreur_contient.reset();
}

// A result without contents names a file to judge against the model's; with contents, they add up.
void cle_resultat(Cas& cas, const Directive& d) {
  const std::string fichier = nom_de_fichier(d.nom, d.ou);
  auto deja = std::find_if(cas.resultats.begin(), cas.resultats.end(),
                           [&](const auto& r) { return r.first == fichier; });
  if (deja == cas.resultats.end()) {
    cas.resultats.emplace_back(fichier, std::nullopt);
    deja = cas.resultats.end() - 1;
  }
  if (d.contenu) deja->second = deja->second.value_or("") + decoder(*d.contenu, d.ou);
}

using Lecteur = void (*)(Cas&, const Directive&);

// The keys of a case and what each sets.
constexpr std::pair<std::string_view, Lecteur> cles[] = {
    {"décrit", [](Cas& cas, const Directive& d) { cas.decrit = d.valeur; }},
    {"argument", [](Cas& cas, const Directive& d) { cas.arguments.push_back(decoder(d.valeur, d.ou)); }},
    // Input after a prompt is that prompt's answer.
    {"entrée",
     [](Cas& cas, const Directive& d) {
       (cas.etapes.empty() ? cas.entree : cas.etapes.back().second) += decoder(d.valeur, d.ou);
     }},
    {"invite", cle_invite},
    {"fichier", cle_fichier},
    {"sortie", [](Cas& cas, const Directive& d) { cas.sortie = cas.sortie.value_or("") + decoder(d.valeur, d.ou); }},
    {"statut", cle_statut},
    {"erreur", cle_erreur},
    {"résultat", cle_resultat},
    {"hasard", [](Cas& cas, const Directive&) { cas.hasard = true; }},
};

void lire_directive(Cas& cas, std::string_view cle, std::string_view valeur, const std::string& ou) {
  const auto lecteur =
      std::find_if(std::begin(cles), std::end(cles), [&](const auto& c) { return c.first == cle; });
  if (lecteur == std::end(cles)) throw Impossible{ou + " : clé inconnue « " + std::string(cle) + " »"};
  const std::size_t separe = valeur.find(' ');
  const std::optional<std::string_view> contenu =
      separe == std::string_view::npos ? std::nullopt : std::optional(valeur.substr(separe + 1));
  lecteur->second(cas, {valeur, valeur.substr(0, separe), contenu, ou});
}

// A case and an input space share their names: a drawn case is named after its space.
void ouvrir(Table& table, std::string_view cle, std::string_view nom, int numero, const std::string& ou) {
  if (nom.empty() || nom.find_first_of(" \t") != std::string_view::npos)
    throw Impossible{ou + " : un " + std::string(cle) + " a un nom, sans espace"};
  for (const auto& autre : table.cas)
    if (autre.nom == nom) throw Impossible{ou + " : le cas " + std::string(nom) + " est déjà à la ligne " + std::to_string(autre.ligne)};
  for (const auto& autre : table.tirages)
    if (autre.nom == nom) throw Impossible{ou + " : le tirage " + std::string(nom) + " est déjà à la ligne " + std::to_string(autre.ligne)};
  if (cle == "cas") {
    table.cas.push_back({});
    table.cas.back().nom = nom;
    table.cas.back().ligne = numero;
  } else {
    table.tirages.push_back({});
    table.tirages.back().nom = nom;
    table.tirages.back().ligne = numero;
  }
}

// ---- An input space: its values are texts in which a word between braces is drawn.

// The word or number at `i`, up to a space or a closing brace.
std::string_view jeton(std::string_view t, std::size_t& i) {
  const std::size_t debut = i;
  while (i < t.size() && t[i] != ' ' && t[i] != '}') ++i;
  return t.substr(debut, i - debut);
}

bool nombre(std::string_view texte, long long& n) {
  const std::string s(texte);
  char* fin = nullptr;
  errno = 0;
  n = std::strtoll(s.c_str(), &fin, 10);
  return !s.empty() && *fin == '\0' && errno == 0;
}

// The space between two parts of the word `mot`.
void espace(std::string_view t, std::size_t& i, const std::string& ou, std::string_view mot) {
  if (i >= t.size() || t[i] != ' ') throw Impossible{ou + " : « {" + std::string(mot) + " » sépare ses parties par une espace"};
  ++i;
}

void fermante(std::string_view t, std::size_t& i, const std::string& ou, std::string_view mot) {
  if (i >= t.size() || t[i] != '}') throw Impossible{ou + " : « {" + std::string(mot) + " » sans son accolade fermante"};
  ++i;
}

// The two bounds of a word that draws a number, the lower first.
void bornes(std::string_view t, std::size_t& i, Morceau& m, const std::string& ou, std::string_view mot) {
  espace(t, i, ou, mot);
  const std::string_view a = jeton(t, i);
  espace(t, i, ou, mot);
  const std::string_view b = jeton(t, i);
  if (!nombre(a, m.bas) || !nombre(b, m.haut) || m.bas > m.haut)
    throw Impossible{ou + " : {" + std::string(mot) + "} attend deux nombres, le plus petit d'abord"};
  if ((m.genre != Morceau::Genre::entier) && m.bas < 0)
    throw Impossible{ou + " : {" + std::string(mot) + "} compte à partir de 0"};
}

Modele motif(std::string_view t, std::size_t& i, bool dedans, const std::string& ou);

constexpr std::string_view classes[] = {"chiffres", "lettres", "texte", "ligne", "argument", "tout"};

// A word between braces, from the one after its opening brace to the one after its closing one.
Morceau mot(std::string_view t, std::size_t& i, const std::string& ou) {
  const std::string_view nom = jeton(t, i);
  Morceau m;
  if (nom == "entier" || nom == "compte") {
    m.genre = nom == "entier" ? Morceau::Genre::entier : Morceau::Genre::compte;
    bornes(t, i, m, ou, nom);
  } else if (nom == "octets") {
    m.genre = Morceau::Genre::octets;
    bornes(t, i, m, ou, nom);
    espace(t, i, ou, nom);
    m.octets = jeton(t, i);
    if (std::find(std::begin(classes), std::end(classes), m.octets) == std::end(classes))
      throw Impossible{ou + " : {octets} tire ses octets de chiffres, lettres, texte, ligne, argument ou tout, pas de « " + m.octets + " »"};
  } else if (nom == "fois") {
    m.genre = Morceau::Genre::fois;
    // Two numbers first are its own bounds; otherwise it repeats as many times as the last count.
    std::size_t j = i + 1;
    long long a = 0, b = 0;
    const bool premier = i < t.size() && nombre(jeton(t, j), a) && j < t.size() && t[j] == ' ';
    if (premier && nombre(jeton(t, ++j), b) && j < t.size() && t[j] == ' ') {
      bornes(t, i, m, ou, nom);
      m.borne = true;
    }
    espace(t, i, ou, nom);
    m.parties.push_back(motif(t, i, true, ou));
  } else if (nom == "un") {
    m.genre = Morceau::Genre::un;
    espace(t, i, ou, nom);
    m.parties.push_back(motif(t, i, true, ou));
    while (i < t.size() && t[i] == '|') m.parties.push_back(motif(t, ++i, true, ou));
  } else {
    throw Impossible{ou + " : mot inconnu « {" + std::string(nom) + " » (entier, compte, fois, un, octets)"};
  }
  fermante(t, i, ou, nom);
  return m;
}

// A drawn value's text from `i`: to its end, or inside braces to the closing brace or the bar
// that ends the part.
Modele motif(std::string_view t, std::size_t& i, bool dedans, const std::string& ou) {
  Modele m;
  std::string brut;
  // The bytes gathered, as one piece, and then `tel_quel` as another.
  auto garder = [&](std::string_view tel_quel = {}) {
    for (const std::string& octets : {brut.empty() ? std::string() : decoder(brut, ou), std::string(tel_quel)}) {
      if (octets.empty()) continue;
      m.emplace_back();
      m.back().octets = octets;
    }
    brut.clear();
  };
  while (i < t.size()) {
    const char c = t[i];
    if (c == '\\' && i + 1 < t.size()) {
      if (std::string_view("{}|").find(t[i + 1]) != std::string_view::npos) garder(t.substr(i + 1, 1));
      else brut.append(t.substr(i, 2));
      i += 2;
    } else if (dedans && (c == '}' || c == '|')) {
      break;
    } else if (c == '{') {
      garder();
      m.push_back(mot(t, ++i, ou));
    } else if (c == '}') {
      throw Impossible{ou + " : une accolade fermante sans ouvrante (\\} pour l'octet)"};
    } else {
      brut += c;
      ++i;
    }
  }
  garder();
  return m;
}

Modele lire_motif(std::string_view texte, const std::string& ou) {
  std::size_t i = 0;
  return motif(texte, i, false, ou);
}

void lire_tirage(Tirage& t, std::string_view cle, std::string_view valeur, const std::string& ou) {
  const std::size_t separe = valeur.find(' ');
  const std::string_view nom = valeur.substr(0, separe);
  const std::string_view contenu = separe == std::string_view::npos ? "" : valeur.substr(separe + 1);
  long long n = 0;
  if (cle == "décrit") t.decrit = valeur;
  else if (cle == "fois") {
    if (!nombre(valeur, n) || n < 1 || n > 100) throw Impossible{ou + " : « fois » est un nombre de 1 à 100"};
    t.fois = static_cast<int>(n);
  } else if (cle == "argument") t.arguments.push_back(lire_motif(valeur, ou));
  else if (cle == "entrée") {
    Modele m = lire_motif(valeur, ou);
    t.entree.insert(t.entree.end(), m.begin(), m.end());
  } else if (cle == "fichier") {
    const std::string fichier = nom_de_fichier(nom, ou);
    Modele m = lire_motif(contenu, ou);
    const auto deja = std::find_if(t.fichiers.begin(), t.fichiers.end(), [&](const auto& f) { return f.first == fichier; });
    if (deja != t.fichiers.end()) deja->second.insert(deja->second.end(), m.begin(), m.end());
    else t.fichiers.emplace_back(fichier, std::move(m));
  } else if (cle == "résultat") {
    if (separe != std::string_view::npos) throw Impossible{ou + " : un résultat tiré est celui du modèle, sans texte"};
    t.resultats.push_back(nom_de_fichier(nom, ou));
  } else {
    throw Impossible{ou + " : clé inconnue dans un tirage « " + std::string(cle) + " » (décrit, fois, argument, entrée, fichier, résultat)"};
  }
}

// A line as the page says a case file is written: UTF-8 text, a raw byte that would drive the
// terminal where the report quotes it (a control, DEL, a C1 control) written with its escape
// instead; the line ends of another system and a byte order mark, invisible in an editor, said.
void verifier_la_ligne(std::string_view ligne, int numero, const std::string& ou) {
  if (numero == 1 && ligne.starts_with("\xEF\xBB\xBF"))
    throw Impossible{ou + " : le fichier commence par une marque d'ordre des octets (BOM) : enregistrez-le en UTF-8 sans BOM"};
  if (ligne.ends_with('\r'))
    throw Impossible{ou + " : fin de ligne CR LF : enregistrez le fichier avec des fins de ligne LF"};
  for (std::size_t i = 0; i < ligne.size();) {
    const auto c = static_cast<unsigned char>(ligne[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    char32_t point = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (std::size_t k = 1; k < n; ++k) {
      const auto suite = i + k < ligne.size() ? static_cast<unsigned char>(ligne[i + k]) : 0;
      if ((suite & 0xC0) != 0x80) n = 0;
      else point = point << 6 | (suite & 0x3F);
    }
    const char32_t minimum = n == 2 ? 0x80 : n == 3 ? 0x800 : n == 4 ? 0x10000 : 0;
    if (n == 0 || point < minimum || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      throw Impossible{ou + " : un octet qui n'est pas de l'UTF-8 valide : écrivez-le " + hex};
    }
    if ((point < 0x20 && point != '\t') || (point >= 0x7F && point < 0xA0)) {
      char sequence[16];
      std::snprintf(sequence, sizeof sequence, point < 0x80 ? "\\x%02X" : "\\xC2\\x%02X", static_cast<unsigned>(point));
      throw Impossible{ou + " : un caractère de contrôle brut : écrivez-le " + sequence};
    }
    i += n;
  }
}

// A line of an exercise's heading, before its first case.
void lire_entete(Table& table, std::string_view cle, std::string_view valeur, const std::string& ou) {
  if (cle == "énoncé") {
    table.enonce.emplace_back(valeur);
  } else if (cle == "niveau") {
    if (table.niveau != 0) throw Impossible{ou + " : un seul niveau par fichier"};
    if (valeur != "1" && valeur != "2" && valeur != "3") throw Impossible{ou + " : le niveau est 1, 2 ou 3"};
    table.niveau = valeur[0] - '0';
  } else {
    if (valeur.empty()) throw Impossible{ou + " : un indice a un texte"};
    table.indices.emplace_back(valeur);
  }
}

}  // namespace

Table lire_table(const fs::path& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  if (!flux) throw Impossible{"impossible de lire " + chemin.string() + " : " + std::strerror(errno)};
  Table table;
  int numero = 0;
  bool tirage = false;  // the lines go to the last input space, not to the last case
  for (std::string ligne; std::getline(flux, ligne);) {
    ++numero;
    const std::string ou = chemin.string() + ":" + std::to_string(numero);
    verifier_la_ligne(ligne, numero, ou);
    const std::size_t debut = ligne.find_first_not_of(" \t");
    if (debut == std::string::npos || ligne[debut] == '#') continue;
    const std::string_view reste = std::string_view(ligne).substr(debut);
    const std::size_t espace = reste.find(' ');
    const std::string cle(reste.substr(0, espace));
    const std::string_view valeur = espace == std::string_view::npos ? "" : reste.substr(espace + 1);
    if (cle == "énoncé" || cle == "niveau" || cle == "indice") {
      if (!table.cas.empty() || !table.tirages.empty()) throw Impossible{ou + " : « " + cle + " » vient avant le premier cas"};
      lire_entete(table, cle, valeur, ou);
    } else if (cle == "cas" || cle == "tirage") {
      ouvrir(table, cle, valeur, numero, ou);
      tirage = cle == "tirage";
    } else if (table.cas.empty() && table.tirages.empty()) {
      throw Impossible{ou + " : « " + cle + " » hors d'un cas (une ligne « cas NOM » d'abord)"};
    } else if (tirage) {
      lire_tirage(table.tirages.back(), cle, valeur, ou);
    } else {
      lire_directive(table.cas.back(), cle, valeur, ou);
    }
  }
  if (table.cas.empty()) throw Impossible{chemin.string() + " : aucun cas"};
  return table;
}

bool tout_ecrit(const Cas& cas) {
  return cas.sortie && cas.statut && cas.erreur &&
         std::all_of(cas.resultats.begin(), cas.resultats.end(), [](const auto& r) { return r.second.has_value(); });
}

}  // namespace verificateur
