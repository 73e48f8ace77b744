// Extrémités: the three special results of dividing by zero, as "%f" writes them.
//
// 1/0 is +infinity and -1/0 is -infinity; -0/0 is invalid and gives the machine's default NaN:
// its sign bit is set on x86 and in armel's software floating point, so the last line is "-nan"
// there, and clear on the floating-point units of ARM, POWER, s390x, RISC-V, LoongArch and
// MIPS, "nan".
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

int main() {
  // The system's reasons for a failure in the user's language, its characters too (LC_CTYPE);
  // numbers are still read and written as in C.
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
