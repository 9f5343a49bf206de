// Pictures of the panel as a user sees it, written into the build tree for a person to look
// at: both themes at the two window sizes, bypassed and compressing.
#include "core/ParameterIds.h"
#include "PanelTestSupport.h"
#include "support/GuiHarness.h"

#include <gtest/gtest.h>

namespace
{
    struct Shot
    {
        int theme;      // global option: 0 dark, 1 light
        int height;     // 577 or 1154
        bool compressing;
    };

    std::string nameOf (const Shot& s)
    {
        return std::string ("panel-") + (s.theme == 1 ? "light" : "dark") + "-" + std::to_string (s.height)
             + (s.compressing ? "-compressing" : "-bypassed");
    }

    /** Loud noise through the processor on the message thread between timer runs, so the
        meters see audio arriving and move as they would in a session. */
    void playFor (PluginProcessor& p, int milliseconds)
    {
        juce::AudioBuffer<float> buffer (p.getTotalNumInputChannels(), 480);
        juce::MidiBuffer midi;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        juce::int64 seed = 1;
        while (juce::Time::getMillisecondCounter() < end)
        {
            for (int i = 0; i < 10; ++i)
            {
                TestHelpers::fillNoise (buffer, 0.7f, seed++);
                p.processBlock (buffer, midi);
            }
            TestHelpers::pumpMessages (10);
        }
    }

    /** The panel over its background, as the editor window paints them. */
    juce::Image picture (HLVSGUI& panel)
    {
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g (image);
        g.drawImage (panel.getBackgroundImage(), panel.getLocalBounds().toFloat());
        g.drawImageAt (PanelTestSupport::render (panel), 0, 0);
        return image;
    }

    std::string testName (const ::testing::TestParamInfo<Shot>& shot)
    {
        auto n = nameOf (shot.param);
        std::replace (n.begin(), n.end(), '-', '_');
        return n;
    }

    class PanelScreenshot : public ::testing::TestWithParam<Shot>
    {
    };
}

TEST_P (PanelScreenshot, WrittenForReview)
{
    const auto& s = GetParam();
    PanelTestSupport::OpenPanel open (s.height * 570 / 1154, s.height, s.theme);
    auto& p = *open.processor;
    p.prepareToPlay (48000.0, 480);
    TestHelpers::setPlain (p, ParameterIds::ratio, 4.0f);
    TestHelpers::setPlain (p, ParameterIds::bypass, s.compressing ? 0.0f : 1.0f);
    TestHelpers::setPlain (p, ParameterIds::in, s.compressing ? 6.0f : 0.0f);
    playFor (p, 1200);

    const auto image = picture (*open.panel);
    const auto file = GuiHarness::getScreenshotFolder().getChildFile (nameOf (s) + ".png");
    ASSERT_TRUE (GuiHarness::getScreenshotFolder().createDirectory());
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (file).getBounds(), open.panel->getLocalBounds());
}

INSTANTIATE_TEST_SUITE_P (ThemesSizesStates, PanelScreenshot, ::testing::Values (
    Shot { 1, 1154, true }, Shot { 0, 1154, true }, Shot { 1, 577, true }, Shot { 0, 577, true },
    Shot { 1, 1154, false }, Shot { 0, 1154, false }, Shot { 1, 577, false }, Shot { 0, 577, false }),
    testName);
