// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The program's main menu, shared by the entry and by the tests that play
// whole sessions in memory.
#pragma once

// Shows the main menu until the player quits or the input ends; returns the
// exit status, 0.
int main_menu();
