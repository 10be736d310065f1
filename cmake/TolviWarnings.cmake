# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# The warnings every target of the project is built with: link
# tolvi_warnings. TOLVI_WARNINGS_AS_ERRORS makes each one fail the build, as
# the tests' builds do.
option(TOLVI_WARNINGS_AS_ERRORS "Treat the compiler's warnings as errors" OFF)

add_library(tolvi_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(
    tolvi_warnings
    INTERFACE -Wall
              -Wextra
              -Wpedantic
              -Wconversion
              -Wsign-conversion
              -Wshadow
              -Wold-style-cast
              -Wcast-qual
              -Wnull-dereference
              -Wdouble-promotion
              -Wformat=2
              $<$<BOOL:${TOLVI_WARNINGS_AS_ERRORS}>:-Werror>)
endif()
