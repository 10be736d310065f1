# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# ccache, where it is installed, so that a second tree (a clone, a
# worktree, scripts/mutants' copy) builds from what the first compiled.
# Paths under the tree are hashed as relative ones, and the build folder's
# own path is left out, so two trees at different paths share the cache;
# the precompiled GoogleTest headers are cached too. A package build turns
# it off (debian/rules): a builder's cache is not the package's business.
# Looked for again where the one found before has gone (uninstalled).
if(TOLVI_CCACHE_PROGRAM AND NOT EXISTS "${TOLVI_CCACHE_PROGRAM}")
  unset(TOLVI_CCACHE_PROGRAM CACHE)
endif()
find_program(TOLVI_CCACHE_PROGRAM ccache)
option(TOLVI_CCACHE "Compile through ccache where it is installed" ON)
if(TOLVI_CCACHE AND TOLVI_CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${TOLVI_CCACHE_PROGRAM})
endif()
