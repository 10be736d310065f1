# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# The release's date, TOLVI_RELEASE_DATE, from its entry in NEWS.md, which
# every version must have.
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS.md release_line REGEX "^## Tolvi! ${PROJECT_VERSION} \\(")
if(NOT release_line MATCHES "\\(([0-9]+-[0-9]+-[0-9]+)\\)")
  message(FATAL_ERROR "NEWS.md has no entry \"## Tolvi! ${PROJECT_VERSION} (YYYY-MM-DD)\"")
endif()
set(TOLVI_RELEASE_DATE ${CMAKE_MATCH_1})
