#pragma once

/** The six run-time values of the colour model and the dynamic shelf, copied into them at the
    first chunk after every preparation. Frequencies in Hz. */
struct ModelValues
{
    double bandPass1Hz = 180.0;
    double bandPass1Q = 0.7;
    double bandPass2Hz = 3200.0;
    double bandPass2Q = 0.9;
    double onePoleHz = 120.0;
    double residueHighPassHz = 25.0;
};
