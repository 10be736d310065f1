// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Compiler flags that let results change (fast math or one of its parts)
// would play another game without a word: -0 points shown as 0, an
// infinity where a NaN is due. They stop the build instead. The configure
// step compiles this file alone to say so at once.
#pragma once

#if defined(__FAST_MATH__)
#error "-ffast-math (or -Ofast) changes the game's arithmetic: build without it"
#elif defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "-ffinite-math-only changes the game's arithmetic: build without it"
#elif defined(__NO_SIGNED_ZEROS__)
#error "-fno-signed-zeros (or -funsafe-math-optimizations) changes the game's arithmetic: build without it"
#elif defined(__ASSOCIATIVE_MATH__)
#error "-fassociative-math changes the game's arithmetic: build without it"
#elif defined(__RECIPROCAL_MATH__)
#error "-freciprocal-math changes the game's arithmetic: build without it"
#endif
