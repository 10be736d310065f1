# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Every optimised build on Linux is hardened as a distribution would build
# it; flags from the environment (CPPFLAGS, CXXFLAGS, LDFLAGS) come after
# these, so they have the last word.
if(NOT (CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT TOLVI_SANITIZE
        AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"))
  return()
endif()

set(hardening)
# Only where the distribution's own flags do not set it already (Arch's
# and Fedora's do, to 3).
if(NOT "$ENV{CPPFLAGS} $ENV{CXXFLAGS} ${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  list(APPEND hardening -D_FORTIFY_SOURCE=2)
endif()
# Each flag only where the target has it. A compiler that does not warns
# and goes on (hppa's stack grows upwards; hppa and alpha have no stack
# protector), so the check treats a warning as a refusal.
include(CheckCXXCompilerFlag)
set(CMAKE_REQUIRED_FLAGS -Werror)
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "TOLVI_TARGET_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(${supported})
    list(APPEND hardening ${flag})
  endif()
endforeach()
unset(CMAKE_REQUIRED_FLAGS)
list(JOIN hardening " " hardening)
set(CMAKE_CXX_FLAGS "${hardening} $ENV{CPPFLAGS} ${CMAKE_CXX_FLAGS}")
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_EXE_LINKER_FLAGS "-Wl,-z,relro,-z,now ${CMAKE_EXE_LINKER_FLAGS}")
