#pragma once

/** The six run-time voicing values of the colour model and the dynamic shelf, copied into them
    at the first chunk after every preparation. Frequencies in Hz.

    The colour model's pair 1 (band-pass and peaking section) sits on the low end that a
    hard-driven bus thickens; pair 2 on the upper presence where the ear hears bite. Both Qs are
    broad enough to read as tone rather than resonance. The one-pole corner keeps the upper
    band's saturation residue from adding low-mid mud. Everything sits far below the top of the
    audio band, so no supported rate (22.05 kHz and up) warps or clamps it. */
struct ModelValues
{
    double bandPass1Hz = 120.0;
    double bandPass1Q = 0.7;
    double bandPass2Hz = 3200.0;
    double bandPass2Q = 0.8;
    double onePoleHz = 900.0;
    double residueHighPassHz = 25.0;
};
