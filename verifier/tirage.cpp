// Drawing a case from an input space: a generator of the checker's own (splitmix64), so that a
// seed gives the same bytes whatever the machine, its C library or its compiler; the values
// favour the edges of their ranges and small sizes, as the faults of a program are found there.
#include "tirage.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <string_view>

namespace verificateur {

namespace {

class Hasard {
 public:
  explicit Hasard(std::uint64_t graine) : etat_(graine) {}

  std::uint64_t suivant() {
    std::uint64_t z = (etat_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // Any value from `bas` to `haut`, each as likely.
  long long entre(long long bas, long long haut) {
    const std::uint64_t ecart = static_cast<std::uint64_t>(haut) - static_cast<std::uint64_t>(bas);
    const std::uint64_t r = suivant();
    const std::uint64_t pas = ecart == std::numeric_limits<std::uint64_t>::max() ? r : r % (ecart + 1);
    return static_cast<long long>(static_cast<std::uint64_t>(bas) + pas);
  }

  // A value from `bas` to `haut`: one draw in eight an edge of the range or 0, 1, -1; two in
  // eight a value of a size drawn first (as many binary digits as any), so that small values
  // and those of every size come up in a wide range; otherwise any value.
  long long valeur(long long bas, long long haut) {
    const std::uint64_t genre = suivant() % 8;
    if (genre == 0) {
      const std::array<long long, 7> bords{bas, haut, bas + (bas < haut), haut - (bas < haut), 0, 1, -1};
      const long long v = bords[suivant() % bords.size()];
      if (v >= bas && v <= haut) return v;
    } else if (genre <= 2) {
      const auto plus_grand = std::max(bas < 0 ? 0 - static_cast<std::uint64_t>(bas) : static_cast<std::uint64_t>(bas),
                                       haut < 0 ? 0 - static_cast<std::uint64_t>(haut) : static_cast<std::uint64_t>(haut));
      const auto chiffres = static_cast<unsigned>(std::bit_width(plus_grand));
      const unsigned k = static_cast<unsigned>(suivant() % (std::min(chiffres, 62u) + 1));
      const auto grandeur = static_cast<long long>(suivant() & ((std::uint64_t{1} << k) - 1));
      const long long v = suivant() % 2 == 0 ? grandeur : -grandeur;
      if (v >= bas && v <= haut) return v;
    }
    return entre(bas, haut);
  }

 private:
  std::uint64_t etat_;
};

// Accented letters and signs in UTF-8, one character each for a length.
constexpr std::string_view accents[] = {"é", "è", "à", "ç", "ù", "ô", "É", "œ", "€", "ÿ"};

// What a table asked too much of: a case of more bytes or repetitions than this.
struct Trop {};
constexpr std::uint64_t plafond_travail = std::uint64_t{1} << 26;

class Tireur {
 public:
  Tireur(std::uint64_t graine, std::uint64_t plafond) : hasard_(graine), plafond_(plafond) {}

  void ecrire(const Modele& modele, std::string& s) {
    for (const auto& m : modele) ecrire(m, s);
  }

  std::uint64_t taille() const { return taille_; }

 private:
  // A count or a length, at most the ceiling.
  long long mesure(long long bas, long long haut) {
    if (static_cast<std::uint64_t>(haut) > plafond_) haut = std::max(bas, static_cast<long long>(plafond_));
    const long long n = hasard_.valeur(bas, haut);
    taille_ = std::max(taille_, static_cast<std::uint64_t>(n));
    return n;
  }

  void ecrire(const Morceau& m, std::string& s) {
    using G = Morceau::Genre;
    switch (m.genre) {
      case G::texte: s += m.octets; break;
      case G::entier: s += std::to_string(hasard_.valeur(m.bas, m.haut)); break;
      case G::compte:
        compte_ = mesure(m.bas, m.haut);
        s += std::to_string(compte_);
        break;
      case G::fois:
        for (long long n = m.borne ? mesure(m.bas, m.haut) : compte_; n > 0; --n) {
          compter();
          ecrire(m.parties[0], s);
        }
        break;
      case G::un: ecrire(m.parties[hasard_.suivant() % m.parties.size()], s); break;
      case G::octets:
        for (long long n = mesure(m.bas, m.haut); n > 0; --n) {
          compter();
          octet(m.octets, s);
        }
        break;
    }
  }

  // A table's counts are bounded, however large it writes them.
  void compter() {
    if (++travail_ > plafond_travail) throw Trop{};
  }

  // One character of a class of bytes.
  void octet(const std::string& classe, std::string& s) {
    const std::uint64_t r = hasard_.suivant();
    if (classe == "chiffres") s += static_cast<char>('0' + r % 10);
    else if (classe == "lettres") s += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"[r % 52];
    else if (classe == "texte" && r % 8 == 0) s += accents[(r >> 8) % std::size(accents)];
    else if (classe == "texte") s += static_cast<char>(0x20 + (r >> 8) % 95);
    // ligne: any byte but the newline; argument: any but NUL, which no argument can hold; tout: any.
    else if (classe == "ligne") s += static_cast<char>(r % 255 < '\n' ? r % 255 : r % 255 + 1);
    else if (classe == "argument") s += static_cast<char>(1 + r % 255);
    else s += static_cast<char>(r % 256);
  }

  Hasard hasard_;
  std::uint64_t plafond_;
  std::uint64_t taille_ = 0;
  long long compte_ = 0;  // the last count written, which a {fois} without bounds repeats
  std::uint64_t travail_ = 0;
};

// FNV-1a: each space draws its own cases, whatever the others of the table.
std::uint64_t empreinte(std::string_view nom) {
  std::uint64_t h = 0xCBF29CE484222325u;
  for (const char c : nom) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return h;
}

}  // namespace

Cas tirer(const Tirage& tirage, std::uint64_t graine, int k, std::uint64_t plafond, std::uint64_t* taille) {
  Tireur tireur(graine ^ empreinte(tirage.nom) ^ (static_cast<std::uint64_t>(k) * 0xD1B54A32D192ED03u), plafond);
  Cas cas;
  try {
    for (const auto& a : tirage.arguments) tireur.ecrire(a, cas.arguments.emplace_back());
    tireur.ecrire(tirage.entree, cas.entree);
    for (const auto& [nom, contenu] : tirage.fichiers) tireur.ecrire(contenu, cas.fichiers.emplace_back(nom, "").second);
  } catch (const Trop&) {
    throw Impossible{"le tirage " + tirage.nom + " (ligne " + std::to_string(tirage.ligne) + ") demande plus de " +
                     std::to_string(plafond_travail) + " octets ou répétitions pour un cas"};
  }
  cas.nom = "tirage-" + tirage.nom + "-" + std::to_string(k);
  cas.decrit = tirage.decrit;
  cas.ligne = tirage.ligne;
  for (const auto& nom : tirage.resultats) cas.resultats.emplace_back(nom, std::nullopt);
  if (taille != nullptr) *taille = tireur.taille();
  return cas;
}

}  // namespace verificateur
