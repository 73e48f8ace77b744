// One row of a table of runs: what is typed, what must come out.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "run.hpp"

namespace essai {

// Strict defaults: an omitted stderr must be empty, an omitted status is 0.
struct Case {
  std::string name{};
  std::string input{};
  std::string out{};
  std::string err = {};
  int status = 0;
  std::vector<std::string> args = {};
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

inline std::string case_name(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// Runs `program` on the row and checks every stream and the status.
inline void expect_case(const std::filesystem::path& program, const Case& c) {
  const Result r = run(program, {.args = c.args, .input = c.input});
  EXPECT_EQ(r.fault, "");
  EXPECT_EQ(shown(r.out), shown(c.out));
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

// A test name for a typed number: "-191" gives "n_minus_191".
inline std::string number_name(const std::string& typed) {
  return typed.starts_with('-') ? "n_minus_" + typed.substr(1) : "n" + typed;
}

inline std::string repeat(const std::string& piece, std::size_t times) {
  std::string s;
  for (std::size_t i = 0; i < times; ++i) s += piece;
  return s;
}

}  // namespace essai
