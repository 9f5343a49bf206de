#pragma once

#include <array>

/** The embedded images of the editor: resource names, pixel sizes and frame layout.

    A filmstrip holds its frames as equal horizontal bands stacked from the top; a two-frame
    button strip holds "off" in band 0 and "on" in band 1. The art generator draws every image
    from these numbers and the editor cuts them with the same numbers, so the two cannot drift.

    The long strips are embedded as frame packs (editor/FramePack.h): a paint shows one frame of
    each, and decoding a whole strip up front would block the first editor for seconds. */
namespace ArtSpec
{
    /** How an image is embedded: one PNG ("<name>.png"), or one PNG per frame behind an index
        ("<name>.frames"). */
    enum class Storage { png, framePack };

    /** One embedded image; a single picture is a strip of one frame. */
    struct ImageSpec
    {
        const char* resourceName;
        int width;
        int frameHeight;
        int frameCount;
        Storage storage = Storage::png;

        constexpr int height() const noexcept { return frameHeight * frameCount; }
    };

    // Panel backgrounds, the size of the design canvas.
    inline constexpr ImageSpec backgroundLight { "_Halv_background_png", 570, 1154, 1 };
    inline constexpr ImageSpec backgroundDark { "_Halv_background_BLK_png", 570, 1154, 1 };

    // Button strips (off, on); the A/B copy strip holds off/on for slot A, then for slot B.
    inline constexpr ImageSpec bypassButton { "ICON_01_bypass_png", 49, 42, 2 };
    inline constexpr ImageSpec phaseButton { "ICON_02_phase_png", 45, 38, 2 };
    inline constexpr ImageSpec sidechainButton { "ICON_03_sidechain_png", 48, 38, 2 };
    inline constexpr ImageSpec hammerButton { "ICON_04_hammer_png", 45, 38, 2 };
    inline constexpr ImageSpec osModeButton { "ICON_05_os_type_png", 62, 38, 2 };
    inline constexpr ImageSpec abSwitchButton { "ICON_12_state_switch_png", 80, 38, 2 };
    inline constexpr ImageSpec abCopyButton { "ICON_12_state_copy_png", 56, 38, 4 };
    inline constexpr ImageSpec menuButton { "ICON_19_menu_png", 46, 38, 2 };
    inline constexpr ImageSpec themeButton { "BTN_theme_png", 50, 50, 2 };
    inline constexpr ImageSpec matchButton { "ICON_match_png", 84, 38, 2 };
    inline constexpr ImageSpec powerButtonLight { "Halv_BTN_power_png", 144, 64, 2 };
    inline constexpr ImageSpec powerButtonDark { "Halv_BTN_power_BLK_png", 99, 84, 2 };

    // Knob, step and link strips.
    inline constexpr ImageSpec knob { "Halv_KNB_frames", 124, 124, 121, Storage::framePack };
    inline constexpr ImageSpec ratioStripLight { "Halv_ratio_strip_frames", 423, 87, 7, Storage::framePack };
    inline constexpr ImageSpec ratioStripDark { "Halv_ratio_strip_BLK_frames", 423, 87, 7, Storage::framePack };
    inline constexpr ImageSpec scHpfStripLight { "Halv_schpf_strip_frames", 423, 87, 10, Storage::framePack };
    inline constexpr ImageSpec scHpfStripDark { "Halv_schpf_strip_BLK_frames", 423, 87, 10, Storage::framePack };
    inline constexpr ImageSpec linkSlider { "ICON_link_slider_frames", 108, 34, 105, Storage::framePack };

    // Large meter: faces, needles, IN strip and LED column; the gain-reduction strip.
    inline constexpr ImageSpec meterFaceOnLight { "Halv_VU_MTR_on_png", 494, 271, 1 };
    inline constexpr ImageSpec meterFaceOffLight { "Halv_VU_MTR_off_png", 494, 271, 1 };
    inline constexpr ImageSpec meterFaceOnDark { "Halv_VU_MTR_on_BLK_png", 494, 271, 1 };
    inline constexpr ImageSpec meterFaceOffDark { "Halv_VU_MTR_off_BLK_png", 494, 271, 1 };
    inline constexpr ImageSpec inputNeedle { "Halv_needle_in_frames", 329, 168, 140, Storage::framePack };
    inline constexpr ImageSpec outputNeedle { "Halv_needle_out_frames", 329, 168, 140, Storage::framePack };
    inline constexpr ImageSpec inputGainStrip { "Halv_in_strip_frames", 298, 82, 140, Storage::framePack };
    inline constexpr ImageSpec ledColumn { "Halv_led_column_frames", 26, 180, 35, Storage::framePack };
    inline constexpr ImageSpec gainReductionStrip { "Halv_GR_strip_frames", 500, 57, 11, Storage::framePack };

    // About window.
    inline constexpr ImageSpec logo { "logo_png", 512, 512, 1 };

    /** Every embedded image, in no particular order. */
    inline constexpr std::array<ImageSpec, 30> allImages {
        backgroundLight, backgroundDark,
        bypassButton, phaseButton, sidechainButton, hammerButton, osModeButton, abSwitchButton,
        abCopyButton, menuButton, themeButton, matchButton, powerButtonLight, powerButtonDark,
        knob, ratioStripLight, ratioStripDark, scHpfStripLight, scHpfStripDark, linkSlider,
        meterFaceOnLight, meterFaceOffLight, meterFaceOnDark, meterFaceOffDark,
        inputNeedle, outputNeedle, inputGainStrip, ledColumn, gainReductionStrip,
        logo };

    /** The embedded typefaces: regular text, bold text, and a face carried but not used. */
    inline constexpr std::array<const char*, 3> allFonts { "InterMedium_ttf", "InterSemiBoldItalic_ttf",
                                                           "InterRegular_ttf" };
}
