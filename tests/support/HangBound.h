#pragma once

#include "support/AddressSanitizer.h"

/** A time bound that catches a hang: work that held the message thread for seconds to minutes
    before it was mended, and now takes milliseconds. It is no speed goal (those live in bench/).
    A build with AddressSanitizer runs the same code a few times slower, on a machine that is
    building and testing beside it, so its bounds are that much wider; what the bounds catch
    took far longer there too. */
namespace HangBound
{
    inline constexpr double sanitizerSlowdown = HALVESSA_ADDRESS_SANITIZER ? 8.0 : 1.0;

    /** The bound for work a release build must finish within releaseMs. */
    constexpr double ms (double releaseMs) { return releaseMs * sanitizerSlowdown; }
}
