// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The widths the console gives where it has no C library to ask, against
// the C library's own (glibc's wcwidth under C.UTF-8): a mark of each
// script that has them, the characters around the edges of the rules, and
// the wide signs that came late.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cwchar>
#include <locale>

#include "console/shared/unicode_width.h"

namespace {

constexpr auto samples = std::to_array<char32_t>({
    U'a',    0x00AD,  0x0301,  0x0489,  0x05BF,  0x0600,  0x0610,  0x061C,  0x06DD,  0x0711,  0x0730,  0x074A,
    0x07A6,  0x07EB,  0x07FD,  0x0816,  0x0859,  0x0898,  0x08E2,  0x08E3,  0x0903,  0x0981,  0x09BC,  0x0A01,
    0x0A81,  0x0B01,  0x0B82,  0x0C00,  0x0C81,  0x0D00,  0x0D81,  0x0E31,  0x0EB1,  0x0F18,  0x102D,  0x1160,
    0x11FF,  0x135D,  0x1712,  0x17B4,  0x180B,  0x1885,  0x1920,  0x1A17,  0x1B00,  0x1CD0,  0x200B,  0x200D,
    0x2060,  0x20D0,  0x26A1,  0x2CEF,  0x2D7F,  0x2DE0,  0x302A,  0x4E00,  0xA66F,  0xA8E0,  0xAC00,  0xD7B0,
    0xD7FB,  0xFB1E,  0xFE00,  0xFEFF,  0xFF61,  0x101FD, 0x10A01, 0x11001, 0x110BD, 0x11100, 0x16AF0, 0x16F8F,
    0x16FE4, 0x16FF0, 0x18D00, 0x1AFF0, 0x1BC9D, 0x1D167, 0x1E000, 0x1E944, 0x1F3FB, 0x1F600, 0xE0001, 0xE0100,
});

TEST(unicode_width, gives_each_sample_the_c_librarys_width) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    GTEST_SKIP() << "the C library has no C.UTF-8 locale to compare with";
  }
  for (const char32_t point : samples) {
    const int width = wcwidth(static_cast<wchar_t>(point));
    ASSERT_GE(width, 0) << std::hex << static_cast<unsigned>(point) << " is not printable here";
    EXPECT_EQ(unicode_width(point), static_cast<std::size_t>(width))
        << "U+" << std::hex << static_cast<unsigned>(point);
  }
  (void)std::setlocale(LC_CTYPE, "C");
}

}  // namespace
