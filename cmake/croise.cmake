# Builds for another Debian architecture with Debian's cross compiler for it, and runs what was
# built (the tests, and through them the programs) under qemu-user, without binfmt_misc.
#   CROISE_TRIPLET  the GNU triplet of the target, as in g++-<triplet> (aarch64-linux-gnu)
#   CROISE_QEMU     the qemu-user binary for it (qemu-aarch64); empty when this machine
#                   runs the target's code itself (i386 on x86-64)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROISE_TRIPLET CROISE_QEMU)
if(NOT CROISE_TRIPLET)
  message(FATAL_ERROR "cross build: set CROISE_TRIPLET (and CROISE_QEMU)")
endif()

set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${CROISE_TRIPLET}")
set(CMAKE_CXX_COMPILER "${CROISE_TRIPLET}-g++")
# GoogleTest's project enables C as well.
set(CMAKE_C_COMPILER "${CROISE_TRIPLET}-gcc")

# The target's libraries and headers are those of Debian's cross packages, under /usr/<triplet>.
set(CMAKE_FIND_ROOT_PATH "/usr/${CROISE_TRIPLET}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# What starts a program built here, and its option that sets the program's argv[0].
if(CROISE_QEMU)
  # -L: the target's loader and libraries are looked for under /usr/<triplet> first.
  find_program(emulateur "${CROISE_QEMU}" REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${emulateur};-L;/usr/${CROISE_TRIPLET}")
  set(CROISE_ARGV0 "-0")
  # The loader's variables (LD_PRELOAD) are for the program, not for a qemu that the host's
  # loader starts: they are given to qemu with -E.
  set(CROISE_ENV "-E")
else()
  # The processor runs the target's code: only the loader and the libraries are not where the
  # programs look for them. (qemu-i386 7.2 also hangs in the child of every fork of a
  # dynamically linked i386 program.)
  file(GLOB chargeur "/usr/${CROISE_TRIPLET}/lib/ld-linux*.so.*")
  if(NOT chargeur)
    message(FATAL_ERROR "no loader in /usr/${CROISE_TRIPLET}/lib: is Debian's cross C library installed?")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR "${chargeur};--library-path;/usr/${CROISE_TRIPLET}/lib")
  set(CROISE_ARGV0 "--argv0")
endif()
