// Extrémités, exercise 1: the divisions by +0 and by -0, and a NaN written the same everywhere.
//
// 1/0 is +infinity and -1/0 is -infinity; by -0 the signs change. The sign of the NaN of -0/0
// is the processor's: it is written "nan" whatever its sign bit, so that every machine writes
// the same lines.
#include <cerrno>
#include <clocale>
#include <cmath>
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
  const double quotient = moins_zero / zero;
  if (std::isnan(quotient)) std::printf("nan\n");
  else std::printf("%f\n", quotient);
  std::printf("%f\n", un / moins_zero);
  std::printf("%f\n", -un / moins_zero);

  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "Extrémités: écriture impossible : %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}
