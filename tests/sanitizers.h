// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Whether the tests are built with AddressSanitizer, whose shadow memory
// and allocator some tests cannot run beside.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TOLVI_UNDER_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOLVI_UNDER_ADDRESS_SANITIZER
#endif
#endif

#ifdef TOLVI_UNDER_ADDRESS_SANITIZER
constexpr bool under_address_sanitizer = true;
#else
constexpr bool under_address_sanitizer = false;
#endif
