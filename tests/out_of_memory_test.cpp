// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Running out of memory on the real platform: said on standard error and
// ended with status 1, like a failed write.
#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "tests/sanitizers.h"

namespace {

#ifndef TOLVI_UNDER_ADDRESS_SANITIZER
// (The address sanitizer reports a failed allocation itself.)
TEST(running_out_of_memory, is_said_and_ends_with_status_1) {
  EXPECT_EXIT(
      {
        start_console();
        const std::vector<char> huge(std::size_t{1} << 62);
        write_text(std::string_view(huge.data(), 1));
      },
      testing::ExitedWithCode(1), "^tolvi: out of memory\n$");
}
#endif

}  // namespace
