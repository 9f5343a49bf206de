#pragma once

#include "dsp/SignalPathTables.h"

#include <array>
#include <string>

/** Where the main panel's controls sit on the 570 x 1154 design canvas, and the geometry inside
    the control images that the panel code and the artwork both depend on (knob sweep, step label
    boxes, the Link slider's value text). All lengths are canvas units unless a name says pixels. */
namespace PanelLayout
{
    inline constexpr float canvasWidth = 570.0f;
    inline constexpr float canvasHeight = 1154.0f;

    /** The panel measures heights against half the canvas. */
    inline constexpr float designHeight = 577.0f;
    inline constexpr float halfCanvasWidth = 285.0f;

    struct DesignRect
    {
        float x, y, w, h;

        constexpr float right() const noexcept { return x + w; }
        constexpr float bottom() const noexcept { return y + h; }
        constexpr float centreX() const noexcept { return x + w * 0.5f; }
    };

    inline constexpr DesignRect bypass { 2, 6, 49, 38 };
    inline constexpr DesignRect powerDark { 239, 853, 99, 84 };
    inline constexpr DesignRect powerLight { 214, 865, 144, 64 };
    inline constexpr DesignRect theme { 520, 53, 50, 50 };
    inline constexpr DesignRect phaseFlip { 2, 1060, 45, 38 };
    inline constexpr DesignRect sidechain { 55, 1060, 48, 38 };
    inline constexpr DesignRect osMode { 59, 6, 62, 38 };
    inline constexpr DesignRect stereoLink { 111, 1060, 108, 38 };
    inline constexpr DesignRect match { 227, 1060, 84, 38 };
    inline constexpr DesignRect hammer { 319, 1060, 45, 38 };
    inline constexpr DesignRect abSwitch { 415, 1060, 77, 38 };
    inline constexpr DesignRect abCopy { 495, 1060, 53, 38 };
    inline constexpr DesignRect attack { 47, 594, 124, 150 };
    inline constexpr DesignRect release { 399, 594, 124, 150 };
    inline constexpr DesignRect out { 399, 787, 124, 150 };
    inline constexpr DesignRect in { 47, 787, 124, 150 };
    inline constexpr DesignRect ratio { 106, 453, 423, 87 };
    inline constexpr DesignRect scHpf { 106, 959, 423, 87 };
    inline constexpr DesignRect mix { 223, 697, 124, 150 };
    inline constexpr DesignRect largeMeter { 45, 145, 482, 256 };
    inline constexpr DesignRect gainReductionStrip { 26, 76, 500, 57 };

    /** The editor window's menu button, over the panel's top right corner. */
    inline constexpr DesignRect menuButton { 520, 6, 46, 38 };

    /** The strip the editor's help bar covers while every help text fits one line: the
        artwork keeps it free, since nothing printed there would be seen while help is on. */
    inline constexpr DesignRect helpStrip { 10, 1107, 550, 44 };

    //==============================================================================
    /** A knob frame is drawn at the full slider width from the slider's top: the knob's centre
        sits half a width below the top. Frame i of the 121 shows the pointer at
        knobStartAngleRadians + i / 120 of knobSweepRadians (clockwise from twelve o'clock). */
    inline constexpr float knobStartAngleRadians = -2.35619449f; // -135 degrees
    inline constexpr float knobSweepRadians = 4.71238898f;       // 270 degrees

    //==============================================================================
    /** Step labels of the Ratio and SC-HPF strips: left edges as fractions of the strip width,
        the label row's top as a fraction of the strip height, and label sizes in half-canvas
        units (the panel scales them by W / 285 and H / 577). */
    inline constexpr std::array<float, 7> ratioLabelLeftFractions { 0.08f, 0.2f, 0.33f, 0.46f, 0.58f, 0.71f, 0.835f };
    inline constexpr float ratioLabelRowFraction = 0.6f;
    inline constexpr float ratioLabelHalfWidth = 20.0f;
    inline constexpr float ratioLabelHalfHeight = 15.0f;

    inline constexpr std::array<float, 10> scHpfLabelLeftFractions { 0.07f, 0.17f, 0.25f, 0.335f, 0.425f,
                                                                     0.51f, 0.595f, 0.677f, 0.765f, 0.852f };
    inline constexpr std::array<float, 10> scHpfLabelHalfWidths { 20.0f, 15.0f, 17.5f, 17.5f, 17.5f,
                                                                  17.5f, 17.5f, 17.5f, 17.5f, 20.0f };
    inline constexpr float scHpfLabelRowFraction = 0.55f;
    inline constexpr float scHpfLabelHalfHeight = 17.5f;

    /** A step label's box inside its strip, in canvas units with the strip's top-left at 0. */
    constexpr DesignRect ratioLabelBox (int step) noexcept
    {
        return { ratio.w * ratioLabelLeftFractions[(size_t) step], ratio.h * ratioLabelRowFraction,
                 ratioLabelHalfWidth * canvasWidth / halfCanvasWidth,
                 ratioLabelHalfHeight * canvasHeight / designHeight };
    }

    constexpr DesignRect scHpfLabelBox (int step) noexcept
    {
        return { scHpf.w * scHpfLabelLeftFractions[(size_t) step], scHpf.h * scHpfLabelRowFraction,
                 scHpfLabelHalfWidths[(size_t) step] * canvasWidth / halfCanvasWidth,
                 scHpfLabelHalfHeight * canvasHeight / designHeight };
    }

    //==============================================================================
    /** The Link slider draws its value text over the right part of its bounds
        (w x h): from 0.8 w minus half of 0.4 w, 0.4 w wide, the full height. */
    constexpr DesignRect linkValueTextArea (float w, float h) noexcept
    {
        const auto textWidth = (float) (int) (0.4f * w);
        return { (float) (int) (0.8f * w) - (float) ((int) textWidth / 2), (float) (int) (0.5f * h) - (float) ((int) h / 2),
                 textWidth, h };
    }

    //==============================================================================
    /** The texts printed at the step labels: ratios, then "OFF" and the corners in Hz. */
    inline std::string ratioStepText (int step)
    {
        return SignalPathTables::ratioLabels[(size_t) step];
    }

    inline std::string scHpfStepText (int step)
    {
        const auto hz = SignalPathTables::sidechainHighPassLabels[(size_t) step];
        return hz == 0 ? std::string ("OFF") : std::to_string (hz);
    }
}
