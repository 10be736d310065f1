// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// A parameterised case is named by its row's name, so that ctest lists
// words rather than numbers.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct name_of_row {
  template <typename row>
  std::string operator()(const testing::TestParamInfo<row>& case_info) const {
    return std::string(case_info.param.name);
  }
};
