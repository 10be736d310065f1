# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# What NEWS.md says of the releases, read once: TOLVI_RELEASE_DATE, the
# date of this version's entry, which every version must have, and
# TOLVI_RELEASES, every entry as AppStream's <release> elements.
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS.md news)
set(TOLVI_RELEASE_DATE "")
set(TOLVI_RELEASES "")
set(in_release OFF)
foreach(line IN LISTS news)
  string(REPLACE "&" "&amp;" line "${line}")
  string(REPLACE "<" "&lt;" line "${line}")
  string(REPLACE ">" "&gt;" line "${line}")
  if(line MATCHES "^## Tolvi! ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
    if(CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
      set(TOLVI_RELEASE_DATE ${CMAKE_MATCH_2})
    endif()
    if(in_release)
      string(APPEND TOLVI_RELEASES "        </ul>\n      </description>\n    </release>\n")
    endif()
    string(APPEND TOLVI_RELEASES "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\">\n"
                                 "      <description>\n        <ul>\n")
    set(in_release ON)
  elseif(in_release AND line MATCHES "^- (.*)$")
    string(APPEND TOLVI_RELEASES "          <li>${CMAKE_MATCH_1}</li>\n")
  elseif(in_release AND line MATCHES "^  (.*)$")
    string(REGEX REPLACE "</li>\n$" " ${CMAKE_MATCH_1}</li>\n" TOLVI_RELEASES "${TOLVI_RELEASES}")
  endif()
endforeach()
if(in_release)
  string(APPEND TOLVI_RELEASES "        </ul>\n      </description>\n    </release>\n")
endif()
if(TOLVI_RELEASE_DATE STREQUAL "")
  message(FATAL_ERROR "NEWS.md has no entry \"## Tolvi! ${PROJECT_VERSION} (YYYY-MM-DD)\"")
endif()

# TOLVI_VERSION_NAME, the version as the manual pages and tolvi.exe name it:
# a release archive's or a snapshot's own name, which scripts/release writes
# into its .tarball-version (1.0, 1.0~git20261221.184900.31feb8d), or the version
# itself in a checkout.
set(TOLVI_VERSION_NAME ${PROJECT_VERSION})
if(EXISTS ${PROJECT_SOURCE_DIR}/.tarball-version)
  file(STRINGS ${PROJECT_SOURCE_DIR}/.tarball-version TOLVI_VERSION_NAME LIMIT_COUNT 1)
  if(NOT TOLVI_VERSION_NAME MATCHES "^${PROJECT_VERSION}([~+]git[0-9]+\\.[0-9]+\\.[0-9a-f]+)?$")
    message(FATAL_ERROR ".tarball-version says \"${TOLVI_VERSION_NAME}\", which is not version ${PROJECT_VERSION} "
                        "nor a snapshot of it")
  endif()
endif()
