# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# libFuzzer targets, when TOLVI_FUZZ is on: coverage for the fuzzer in all
# of the game's code, while only the fuzz targets link libFuzzer's own main.
option(TOLVI_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(TOLVI_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TOLVI_FUZZ needs clang++ (libFuzzer); configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
