// The embedded images and typefaces: present under the names the editor loads them by, at the
// exact pixel sizes and frame layouts the editor cuts them with. The long strips are frame packs:
// every frame of them decodes on its own at the frame size.
#include "BinaryData.h"
#include "editor/ArtSpec.h"
#include "ArtCompare.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <set>

namespace
{
    // The expected stored size of one resource. For frame packs, height is the full stacked height
    // of every frame together.
    struct ExpectedImage
    {
        const char* resourceName;
        int width;
        int height;
        int frameCount;
    };

    // Written out independently of ArtSpec, so a slip in either shows up here.
    const ExpectedImage expectedImages[] {
        { "_Halv_background_png", 570, 1154, 1 },
        { "_Halv_background_BLK_png", 570, 1154, 1 },
        { "ICON_01_bypass_png", 49, 84, 2 },
        { "ICON_02_phase_png", 45, 76, 2 },
        { "ICON_03_sidechain_png", 48, 76, 2 },
        { "ICON_04_hammer_png", 45, 76, 2 },
        { "ICON_05_os_type_png", 62, 76, 2 },
        { "ICON_12_state_switch_png", 80, 76, 2 },
        { "ICON_12_state_copy_png", 56, 152, 4 },
        { "ICON_19_menu_png", 46, 76, 2 },
        { "BTN_theme_png", 50, 100, 2 },
        { "ICON_match_png", 84, 76, 2 },
        { "Halv_BTN_power_png", 144, 128, 2 },
        { "Halv_BTN_power_BLK_png", 99, 168, 2 },
        { "Halv_KNB_frames", 124, 15004, 121 },
        { "Halv_ratio_strip_frames", 423, 609, 7 },
        { "Halv_ratio_strip_BLK_frames", 423, 609, 7 },
        { "Halv_schpf_strip_frames", 423, 870, 10 },
        { "Halv_schpf_strip_BLK_frames", 423, 870, 10 },
        { "ICON_link_slider_frames", 108, 3570, 105 },
        { "Halv_VU_MTR_on_png", 494, 271, 1 },
        { "Halv_VU_MTR_off_png", 494, 271, 1 },
        { "Halv_VU_MTR_on_BLK_png", 494, 271, 1 },
        { "Halv_VU_MTR_off_BLK_png", 494, 271, 1 },
        { "Halv_needle_in_frames", 329, 23520, 140 },
        { "Halv_needle_out_frames", 329, 23520, 140 },
        { "Halv_in_strip_frames", 298, 11480, 140 },
        { "Halv_led_column_frames", 26, 6300, 35 },
        { "Halv_GR_strip_frames", 500, 627, 11 },
        { "logo_png", 512, 512, 1 },
    };

    // A name ending in "_frames" marks a frame pack; every other image is decoded as a single
    // picture.
    bool isFramePack (const juce::String& name) { return name.endsWith ("_frames"); }

    // getNamedResource fills in size. ArtCompare then decodes the bytes as the editor would,
    // choosing frame-pack or plain decoding by the name.
    juce::Image decodeResource (const char* name)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        return ArtCompare::decodeAsEmbedded (data, (size_t) size, isFramePack (name));
    }

    // Searches ArtSpec::allImages linearly by resource name and returns nullptr when the name is
    // not listed.
    const ArtSpec::ImageSpec* findSpec (const juce::String& name)
    {
        const auto it = std::find_if (ArtSpec::allImages.begin(), ArtSpec::allImages.end(),
                                      [&] (const auto& spec) { return name == spec.resourceName; });
        return it == ArtSpec::allImages.end() ? nullptr : &*it;
    }
}

class EmbeddedImage : public ::testing::TestWithParam<ExpectedImage>
{
};

TEST_P (EmbeddedImage, DecodesAtItsExactSize)
{
    const auto& expected = GetParam();
    // For a frame pack the decoded image is the whole stack. The knob strip, for example, is 121
    // frames of 124 pixels, giving a height of 15004.
    const auto image = decodeResource (expected.resourceName);
    ASSERT_TRUE (image.isValid()) << expected.resourceName;
    EXPECT_EQ (image.getWidth(), expected.width);
    EXPECT_EQ (image.getHeight(), expected.height);
}

TEST_P (EmbeddedImage, SplitsIntoTheFramesTheEditorCutsItInto)
{
    const auto& expected = GetParam();
    // Bands must divide evenly: the copy strip's 152 pixels split into 4 frames of 38.
    EXPECT_EQ (expected.height % expected.frameCount, 0) << "frames are equal bands";
    const auto* spec = findSpec (expected.resourceName);
    ASSERT_NE (spec, nullptr) << expected.resourceName << " missing from ArtSpec";
    EXPECT_EQ (spec->width, expected.width);
    EXPECT_EQ (spec->frameCount, expected.frameCount);
    EXPECT_EQ (spec->height(), expected.height);
    // ArtSpec's storage kind must agree with the name's "_frames" suffix.
    EXPECT_EQ (spec->storage == ArtSpec::Storage::framePack, isFramePack (expected.resourceName));
}

INSTANTIATE_TEST_SUITE_P (AllImages, EmbeddedImage, ::testing::ValuesIn (expectedImages),
                          [] (const auto& info) { return juce::String (info.param.resourceName).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789").toStdString(); });

TEST (EmbeddedImages, AreExactlyTheImagesTheEditorLoads)
{
    std::set<juce::String> embedded, specified;
    // Only "_png" and "_frames" resources count as images, which keeps the "_ttf" fonts out.
    // Comparing the sets catches both embedded images that ArtSpec lacks and ArtSpec entries that
    // have no resource.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (juce::String (BinaryData::namedResourceList[i]).endsWith ("_png") || isFramePack (BinaryData::namedResourceList[i]))
            embedded.insert (BinaryData::namedResourceList[i]);
    for (const auto& spec : ArtSpec::allImages)
        specified.insert (spec.resourceName);
    EXPECT_EQ (embedded, specified);
    // Ties the independent table to ArtSpec's count of distinct names.
    EXPECT_EQ (specified.size(), std::size (expectedImages));
}

//==============================================================================
struct ExpectedFont
{
    const char* resourceName;
    const char* style;
};

class EmbeddedFont : public ::testing::TestWithParam<ExpectedFont>
{
};

TEST_P (EmbeddedFont, LoadsAsItsInterFace)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (GetParam().resourceName, size);
    ASSERT_NE (data, nullptr);
    // The typeface is built from the embedded bytes, and its family and style names are checked
    // against the expected Inter face.
    const auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Inter");
    EXPECT_EQ (typeface->getStyle(), GetParam().style);

    // It draws real glyphs, not empty boxes.
    juce::Font font (typeface);
    font.setHeight (20.0f);
    // At a height of 20, "ATTACK" must measure wider than 20 pixels, which empty glyphs would not.
    EXPECT_GT (font.getStringWidthFloat ("ATTACK"), 20.0f);
}

INSTANTIATE_TEST_SUITE_P (AllFonts, EmbeddedFont,
                          ::testing::Values (ExpectedFont { "InterMedium_ttf", "Medium" },
                                             ExpectedFont { "InterSemiBoldItalic_ttf", "Semi Bold Italic" },
                                             ExpectedFont { "InterRegular_ttf", "Regular" }),
                          [] (const auto& info) { return std::string (info.param.resourceName); });

TEST (EmbeddedFonts, AreTheFacesTheEditorLoads)
{
    // Each font name in ArtSpec must exist as an embedded resource. Fonts that are embedded but
    // not listed are not checked here.
    for (const auto* name : ArtSpec::allFonts)
    {
        int size = 0;
        EXPECT_NE (BinaryData::getNamedResource (name, size), nullptr) << name;
    }
}
