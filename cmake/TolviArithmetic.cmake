# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# The game's arithmetic needs a 64-bit significand: x87's long double where
# the compiler has it, a software type (Boost.Multiprecision) elsewhere.
include(CheckCXXSourceCompiles)
include(CheckIncludeFileCXX)

# Flags that let the compiler change results stop the configure step at
# once, with the compiler's own word on which; game/arithmetic_flags.h says
# the same to a build that does not come through here. Clang keeps quiet of
# some of these flags, so they are looked for by name as well.
foreach(flag -ffast-math -ffinite-math-only -fno-signed-zeros -funsafe-math-optimizations -fassociative-math
             -freciprocal-math)
  if(" ${CMAKE_CXX_FLAGS} " MATCHES " ${flag} ")
    message(FATAL_ERROR "${flag} changes the game's arithmetic: build without it")
  endif()
endforeach()
try_compile(TOLVI_ARITHMETIC_AS_WRITTEN SOURCE_FROM_CONTENT arithmetic_flags.cpp
            "#include \"game/arithmetic_flags.h\"\nint main() {}\n"
            CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE arithmetic_flags_output)
if(NOT TOLVI_ARITHMETIC_AS_WRITTEN)
  string(REGEX MATCH "#error \"?([^\"\n]*)" reason "${arithmetic_flags_output}")
  message(FATAL_ERROR "${CMAKE_MATCH_1}")
endif()

check_cxx_source_compiles("#include <cfloat>\nstatic_assert(LDBL_MANT_DIG == 64);\nint main() {}"
                          TOLVI_HAS_X87_LONG_DOUBLE)
if(TOLVI_HAS_X87_LONG_DOUBLE)
  set(soft_default OFF)
else()
  set(soft_default ON)
endif()
option(TOLVI_SOFT_EXTENDED "Compute with the software 64-bit-significand type" ${soft_default})

# A cross build may borrow the host's header-only Boost, seen through a
# folder that holds nothing else, so no other host header leaks in.
if(TOLVI_HEADER_ONLY_BOOST)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/boost-only)
  file(CREATE_LINK ${TOLVI_HEADER_ONLY_BOOST} ${PROJECT_BINARY_DIR}/boost-only/boost SYMBOLIC)
  include_directories(SYSTEM ${PROJECT_BINARY_DIR}/boost-only)
  set(CMAKE_REQUIRED_INCLUDES ${PROJECT_BINARY_DIR}/boost-only)
else()
  # Where a system's package manager puts headers the compiler does not
  # search by itself: Homebrew (its prefix on Apple silicon, then on
  # Intel), the BSDs' ports and pkgsrc.
  find_path(TOLVI_BOOST_INCLUDE_DIR boost/multiprecision/cpp_bin_float.hpp
            HINTS $ENV{HOMEBREW_PREFIX}/include /opt/homebrew/include /usr/local/include /usr/pkg/include)
  if(TOLVI_BOOST_INCLUDE_DIR)
    include_directories(SYSTEM ${TOLVI_BOOST_INCLUDE_DIR})
    set(CMAKE_REQUIRED_INCLUDES ${TOLVI_BOOST_INCLUDE_DIR})
  endif()
endif()

check_include_file_cxx(boost/multiprecision/cpp_bin_float.hpp TOLVI_HAS_BOOST_MULTIPRECISION)
if(TOLVI_SOFT_EXTENDED AND NOT TOLVI_HAS_BOOST_MULTIPRECISION)
  message(FATAL_ERROR "This compiler's long double is not x87 extended, so the game computes with "
                      "Boost.Multiprecision, whose headers were not found (Debian: apt-get install libboost-dev; "
                      "macOS: brew install boost; FreeBSD: pkg install boost-libs; NetBSD: pkgin install boost-headers)")
endif()
