// Judging a run against what its case and the model expect, and the report a learner reads.
#pragma once

#include <string>
#include <vector>

#include "cas.hpp"
#include "execution.hpp"

namespace verificateur {

// What a run was found to be: a sentence for each fault, and the lines that show them.
struct Jugement {
  std::vector<std::string> fautes;
  std::string details;
  // The faults without what differs from case to case (line, column, amounts), and the bytes at
  // the output's first difference: two cases of the same motif fail the same way.
  std::string motif;
};

// What went wrong with a run on its own, whatever was expected; empty when it ended normally.
std::string incident(const Execution& ex, const Lanceur& lanceur);

// The faults of `obtenu` against what the case writes and, where it writes nothing, against the
// model's run `attendu`.
Jugement juger(const Cas& cas, const Execution& attendu, const Execution& obtenu, const Lanceur& lanceur);

// A failing case in the report: its faults, what it gave the program, and the lines that show them.
// Written out at once; a report that can no longer be written throws.
void rapporter(const Cas& cas, const Jugement& jugement);

// Sends out what the report holds so far; a report that can no longer be written throws, with no
// message when its reader has gone.
void vider_le_rapport();

// The lines of a table that give a case's arguments, files and input again, what it leaves to
// the model left out: a drawn case, to paste into a table.
std::string en_table(const Cas& cas);

}  // namespace verificateur
