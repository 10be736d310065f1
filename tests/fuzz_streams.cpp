// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Plays whole sessions on streams that return short counts, EINTR and
// EAGAIN at points the fuzzer chooses, and checks that the transcript is
// the one a single whole read gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/faulty_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.empty()) {
    return 0;
  }
  // The first byte says how many of the next ones are the schedule; the
  // rest is the script (see streams_seeds.sh).
  const std::size_t schedule_size = std::min<std::size_t>(bytes.size() - 1, static_cast<unsigned char>(bytes[0]) % 32);
  const std::string problem = compare_with_whole_read(bytes.substr(1 + schedule_size), bytes.substr(1, schedule_size));
  if (!problem.empty()) {
    (void)std::fprintf(stderr, "broken: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
