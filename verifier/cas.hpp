// The case format: a program's table, read from its case file and checked line by line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace verificateur {

// The checker's own faults: the message (none when there is nothing to say), and the status 2.
struct Impossible {
  std::string message;
};

// One case of a table.
struct Cas {
  std::string nom;
  std::string decrit;
  int ligne = 0;  // where it starts in its file
  std::vector<std::string> arguments;
  std::string entree;  // given at once
  // The conversation: each prompt, then the input given once it has been shown.
  std::vector<std::pair<std::string, std::string>> etapes;
  std::vector<std::pair<std::string, std::string>> fichiers;  // created before the run, in order
  std::optional<std::string> sortie;
  std::optional<int> statut;
  std::optional<bool> erreur;  // true: standard error must hold something
  std::optional<std::string> erreur_contient;  // a text that standard error must hold
  // The files judged after the run, each with its expected bytes or, when the case does not
  // write them, nothing: the model's are taken.
  std::vector<std::pair<std::string, std::optional<std::string>>> resultats;
  bool hasard = false;
  bool disque_plein = false;  // standard output on /dev/full, the input given at once
};

// A piece of a value drawn from an input space: bytes as they are, or what one of the drawing
// words makes of its bounds and its parts.
struct Morceau {
  enum class Genre { texte, entier, compte, fois, un, octets };
  Genre genre = Genre::texte;
  std::string octets;       // texte: the bytes; octets: the class of the bytes drawn
  long long bas = 0, haut = 0;
  bool borne = false;       // fois: with bounds of its own, not the last count's
  std::vector<std::vector<Morceau>> parties;  // fois: the text repeated; un: the alternatives
};
using Modele = std::vector<Morceau>;

// An input space: the values of a case drawn anew for each of its `fois` cases.
struct Tirage {
  std::string nom;
  std::string decrit;
  int ligne = 0;
  int fois = 12;
  std::vector<Modele> arguments;
  Modele entree;
  std::vector<std::pair<std::string, Modele>> fichiers;
  std::vector<std::string> resultats;  // judged against the model's
};

// The heading of an exercise (its statement, its level, its hints), then its cases.
struct Table {
  std::vector<std::string> enonce;
  int niveau = 0;  // 1 to 3, the stars of an exercise; 0 when the file gives none
  std::vector<std::string> indices;  // in the order they are asked for, from a nudge to the answer's shape
  std::vector<Cas> cas;
  std::vector<Tirage> tirages;
};

// The table of a case file; every fault of the file is an Impossible naming its line.
Table lire_table(const std::filesystem::path& chemin);

// Whether a case writes everything it judges, so that no run of the model is needed.
bool tout_ecrit(const Cas& cas);

}  // namespace verificateur
