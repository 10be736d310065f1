// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// A command's words as exec and posix_spawn take them.
#pragma once

#include <string>
#include <vector>

// Pointers to the words, writable as exec's prototype asks, ended by a null;
// valid while the words are.
inline std::vector<char*> exec_arguments(std::vector<std::string>& words) {
  std::vector<char*> arguments;
  arguments.reserve(words.size() + 1);
  for (std::string& word : words) {
    arguments.push_back(word.data());
  }
  arguments.push_back(nullptr);
  return arguments;
}
