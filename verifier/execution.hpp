// One run of a program on one case, contained: a fresh folder, a session of its own whose every
// process dies with the case, bounds on time, output, file size, memory and processes, and the
// conversation of prompts and answers.
#pragma once

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cas.hpp"

namespace verificateur {

// What one run showed.
struct Execution {
  std::string sortie;
  std::string erreur;
  int statut = -1;
  int signal = 0;
  bool delai = false;    // stopped at the time limit
  bool deborde = false;  // stopped for writing too much
  bool encombre = false;  // stopped for filling its folder past its bound
  int arret = 0;         // the signal that stopped it (SIGSTOP), after which it was killed
  int restes = 0;        // the processes it left running outside its group when it ended, killed since
  std::optional<std::string> invite;  // the prompt still awaited when the run was stopped
  std::string ecrit_depuis;  // what the program wrote since its start or its last answer, when stopped so
  bool premiere_invite = false;  // the awaited prompt was the first one
  std::string lancement;  // why the program could not be started
  // The files judged after the run, and those the case made, which the program only reads.
  std::map<std::string, std::optional<std::string>> fichiers;
  std::map<std::string, unsigned> droits;  // the permissions of each file judged that was there
};

// How every run is started.
struct Lanceur {
  std::vector<std::string> emulateur;  // the words that start a program built for another machine
  std::string option_argv0;            // the emulator's option that sets the program's argv[0]
  std::chrono::seconds delai{10};
};

// Runs `programme` on `cas` in a fresh folder, as `argv0`, and reports what it showed; an
// interruption of the checker stops it, removes its folder and throws. Whatever the program
// started is killed before this returns.
Execution executer(const std::filesystem::path& programme, const std::string& argv0, const Cas& cas,
                   const Lanceur& lanceur);

// The signal that interrupted the checker, or 0. The handlers are installed by `ecouter_les_signaux`,
// false when they could not be; it makes the checker the subreaper of what its runs start.
extern volatile std::sig_atomic_t interruption;
bool ecouter_les_signaux();

}  // namespace verificateur
