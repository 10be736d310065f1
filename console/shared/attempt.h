// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// One attempt at moving bytes, as a platform reports it. A platform only
// ever makes single attempts; the console decides what to try again.
#pragma once

#include <cstddef>

enum class io_status {
  done,         // count bytes moved; a read of 0 bytes is the end of input
  interrupted,  // a signal came first: try again
  would_block,  // a non-blocking stream is not ready: wait, then try again
  failed,       // error says why; trying again will not mend it
};

struct io_attempt {
  io_status status;
  std::size_t count;
  int error;  // the platform's error code when failed, or 0
};

enum class stream { input, output };
