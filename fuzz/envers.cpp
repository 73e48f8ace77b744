// A fuzzing harness for envers, whose input is its command line: the first byte of standard
// input gives the number of arguments after argv[0] (its value modulo 4, so that none at all is
// tried too), and the bytes after it, cut at each NUL, are those arguments (missing ones empty).
// envers then runs on them as it does when a shell starts it.
#include <cstdio>
#include <string>
#include <vector>

#define main envers_main
#include "../files/envers.cpp"
#undef main

int main(int, char* argv[]) {
  const int premier = std::getchar();
  std::vector<std::string> mots(premier == EOF ? 0 : static_cast<std::size_t>(premier % 4));
  std::size_t mot = 0;
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    if (c == '\0') ++mot;
    else if (mot < mots.size()) mots[mot] += static_cast<char>(c);
  }
  std::vector<char*> arguments{argv[0]};
  for (auto& m : mots) arguments.push_back(m.data());
  arguments.push_back(nullptr);
  return envers_main(static_cast<int>(mots.size() + 1), arguments.data());
}
