// Extrémités: the three special results of dividing by zero, as "%f" writes them.
//
// 1/0 is +infinity and -1/0 is -infinity; -0/0 is invalid and gives the processor's default
// NaN, whose sign bit is set on some machines and clear on others: "-nan" or "nan".
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

int main() {
  // The system's reasons in the user's language and characters; numbers stay as in C.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  // volatile: the divisions must run on the processor. Folded by the compiler, 0/0 gives a NaN
  // without its sign bit and the last line would read "nan".
  volatile double zero = 0.0;
  volatile double un = 1.0;
  volatile double moins_zero = -0.0;

  std::printf("%f\n", un / zero);
  std::printf("%f\n", -un / zero);
  std::printf("%f\n", moins_zero / zero);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Extrémités: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
