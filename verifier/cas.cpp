// The case format: one directive a line, a key and its value; `man programmes-console-verifier`
// describes it under FICHIERS DE CAS.
#include "cas.hpp"

#include <algorithm>
#include <cerrno>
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

void ouvrir_cas(Table& table, std::string_view nom, int numero, const std::string& ou) {
  if (nom.empty() || nom.find_first_of(" \t") != std::string_view::npos)
    throw Impossible{ou + " : un cas a un nom, sans espace"};
  for (const auto& autre : table.cas)
    if (autre.nom == nom) throw Impossible{ou + " : le cas " + std::string(nom) + " est déjà à la ligne " + std::to_string(autre.ligne)};
  table.cas.push_back({});
  table.cas.back().nom = nom;
  table.cas.back().ligne = numero;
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
  for (std::string ligne; std::getline(flux, ligne);) {
    ++numero;
    const std::string ou = chemin.string() + ":" + std::to_string(numero);
    const std::size_t debut = ligne.find_first_not_of(" \t");
    if (debut == std::string::npos || ligne[debut] == '#') continue;
    const std::string_view reste = std::string_view(ligne).substr(debut);
    const std::size_t espace = reste.find(' ');
    const std::string cle(reste.substr(0, espace));
    const std::string_view valeur = espace == std::string_view::npos ? "" : reste.substr(espace + 1);
    if (cle == "énoncé" || cle == "niveau" || cle == "indice") {
      if (!table.cas.empty()) throw Impossible{ou + " : « " + cle + " » vient avant le premier cas"};
      lire_entete(table, cle, valeur, ou);
    } else if (cle == "cas") {
      ouvrir_cas(table, valeur, numero, ou);
    } else if (table.cas.empty()) {
      throw Impossible{ou + " : « " + cle + " » hors d'un cas (une ligne « cas NOM » d'abord)"};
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
