// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The columns a printable character takes by Unicode's own rules, for the
// screens that have no C library to ask (a Windows console, xterm.js) and
// for a terminal whose locale cannot be had.
#pragma once

#include <cstddef>

// 0 for a combining mark or another character of no width of its own, 2
// for a wide one (East Asian scripts, emoji), 1 for the rest.
std::size_t unicode_width(char32_t point);

// The same by Unicode 6's widths, which xterm.js (the page's terminal)
// keeps by default: emoji and the newer wide signs (⚡, ⌚, 🈀) one column.
std::size_t unicode_6_width(char32_t point);
