# SPDX-License-Identifier: MIT
# GMP, the independent oracle of the integer and solver tests and of the
# integer fuzzer and the yardstick of the benchmark's long products, as one
# imported target, PkgConfig::GMP. It is linked into those test binaries and
# the benchmark only, never into a program.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GMP REQUIRED IMPORTED_TARGET GLOBAL gmpxx gmp)
