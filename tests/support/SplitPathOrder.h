#pragma once

#include <juce_core/juce_core.h>

/** The bank's path order as it was first written, the reference the faster one is held to:
    both paths split into their '/' parts at every comparison and compared part by part in
    natural, number-aware order, a path that runs out of parts first coming first. Negative,
    zero or positive, as String::compare. */
inline int compareSplitPaths (const juce::String& a, const juce::String& b)
{
    juce::StringArray partsA, partsB;
    partsA.addTokens (a, "/", {});
    partsB.addTokens (b, "/", {});
    const auto common = juce::jmin (partsA.size(), partsB.size());
    for (int i = 0; i < common; ++i)
        if (const auto c = partsA[i].compareNatural (partsB[i], false); c != 0)
            return c;
    return partsA.size() < partsB.size() ? -1 : (partsA.size() > partsB.size() ? 1 : 0);
}
