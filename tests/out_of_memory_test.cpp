// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Running out of memory on the real platform: said on standard error and
// ended with status 1, like a failed write.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <new>
#include <string_view>

#include "console/console.h"
#include "tests/sanitizers.h"

namespace {

#ifndef TOLVI_UNDER_ADDRESS_SANITIZER
// (The address sanitizer reports a failed allocation itself.)
TEST(running_out_of_memory, is_said_and_ends_with_status_1) {
  EXPECT_EXIT(
      {
        start_console();
        // More than any address space holds, on 32 bits as on 64; volatile,
        // so that the compiler does not see the size and refuse it.
        const volatile std::size_t too_much = std::numeric_limits<std::size_t>::max();
        void* huge = ::operator new(too_much);
        write_text(std::string_view(static_cast<const char*>(huge), 1));
      },
      testing::ExitedWithCode(1), "^tolvi: out of memory\n$");
}
#endif

}  // namespace
