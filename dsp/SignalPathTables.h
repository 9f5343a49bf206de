#pragma once

#include <array>

/** The process-wide lookup tables of the signal path and the parameter texts. Indices are the
    integer part of a parameter value; the parameter ranges keep them inside the tables. */
namespace SignalPathTables
{
    /** Texts of the Ratio steps; index 2 ("4") is the default. */
    inline constexpr std::array<const char*, 7> ratioLabels { "1.5", "2.5", "4", "7", "10", "20", "40" };

    /** Ratios of the first dynamic-EQ band's gain computers, index-aligned with ratioLabels. */
    inline constexpr std::array<float, 7> dynamicEqRatios { 1.618033f, 2.61803f, 4.23606f, 6.85408f, 11.0901f, 22.1802f, 35.888f };

    /** Ratios the compressor core really runs at: each higher than its label. */
    inline constexpr std::array<float, 7> coreRatios { 2.157377f, 3.23606f, 4.854099f, 6.472132f, 12.9442f, 25.888f, 51.776f };

    /** Sidechain high-pass corners in Hz for Sc/HPF index 0..9; index 0 means off. */
    inline constexpr std::array<float, 10> sidechainHighPassCorners { 0.0f, 12.706f, 20.49f, 30.87f, 53.63f, 70.229f, 86.777f, 140.409f, 231.369f, 373.696f };

    /** The corners as the Sc/HPF texts show them, in Hz. */
    inline constexpr std::array<int, 10> sidechainHighPassLabels { 0, 10, 20, 30, 50, 70, 80, 130, 220, 350 };

    /** Knee widths in dB; the sub-processor uses only the first and last entries. */
    inline constexpr std::array<float, 5> kneeTable { 0.0f, 1.112f, 2.912f, 4.712f, 12.0f };

    /** Steps of the main panel's Ratio and Sc/HPF controls. */
    inline constexpr std::array<float, 7> ratioSteps { 0, 1, 2, 3, 4, 5, 6 };
    inline constexpr std::array<float, 10> sidechainFilterSteps { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };

    /** One row of drift settings. Only the first band (the drifting high-pass) is used by any
        processing path; the second band's values are kept as part of the row. */
    struct DriftRow
    {
        float key;
        float highPassHz, highPassQ, highPassDriftPercent, highPassTimerMs;
        float secondBandHz, secondBandQ, secondBandGain, secondBandDriftPercent, secondBandTimerMs;
    };

    inline constexpr std::array<DriftRow, 1> driftTable { DriftRow { 0.25f, 13.59f, 0.575f, 0.1f, 60.0f, 18.0f, 1.41f, 1.377f, 1.6f, 30.0f } };

    /** The row whose key equals the given key, or the first row when none does. */
    constexpr const DriftRow& findDriftRow (float key) noexcept
    {
        for (const auto& row : driftTable)
            if (row.key == key)
                return row;
        return driftTable[0];
    }
}
