// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Seeds for the tests' random cases: the same ones every run, so a failure
// can be seen again, unless TOLVI_TEST_SEED asks for other ones.
#pragma once

#include <cstdint>
#include <cstdlib>

// The seed for one table of cases, mixed with TOLVI_TEST_SEED when it is set.
inline std::uint64_t test_seed(std::uint64_t table) {
  const char* chosen = std::getenv("TOLVI_TEST_SEED");
  return table ^ (chosen != nullptr ? std::strtoull(chosen, nullptr, 10) : 0);
}
