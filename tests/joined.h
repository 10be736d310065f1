// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Long test inputs built from their pieces in one string: a chain of + on
// megabyte temporaries is also what GCC 12 at -O2 warns of falsely.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

inline std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string whole;
  for (const std::string_view piece : pieces) {
    whole += piece;
  }
  return whole;
}
