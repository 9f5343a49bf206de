// Pictures of the editor as a user sees it on screen, written into the build tree for a person
// to look at: both themes at the two window sizes, bypassed and compressing.
#include "core/ParameterIds.h"
#include "core/storage/GlobalSettings.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
    struct Shot
    {
        int theme; // global option: 0 "Black Sand", 1 "Sand Dune"
        int width; // 285 or 570
        bool compressing;
    };

    std::string nameOf (const Shot& s)
    {
        // Named like the editor's other screenshots: editor-<state>-<theme>-<width>x<height>.
        return std::string ("editor-") + (s.compressing ? "compressing" : "bypassed") + "-"
             + (s.theme == 1 ? "sand-dune" : "black-sand") + "-" + std::to_string (s.width) + "x"
             + std::to_string (s.width == 570 ? 1154 : 577);
    }

    std::string testName (const ::testing::TestParamInfo<Shot>& shot)
    {
        auto n = nameOf (shot.param);
        std::replace (n.begin(), n.end(), '-', '_');
        return n;
    }

    /** A knob's value box that shows (the pointer opened it, and it has not faded out yet). */
    bool aValueBoxShows (juce::Component& c)
    {
        if (dynamic_cast<juce::Slider*> (c.getParentComponent()) != nullptr && dynamic_cast<juce::Label*> (&c) != nullptr
            && c.isVisible() && c.getAlpha() > 0.0f)
            return true;
        for (auto* child : c.getChildren())
            if (aValueBoxShows (*child))
                return true;
        return false;
    }

    /** Loud noise into the processor on the message thread between timer runs, so the meters
        see audio arriving and move as they would in a session: for the given time at least, and
        on until the condition holds. */
    void playFor (PluginProcessor& p, int milliseconds, const std::function<bool()>& until)
    {
        juce::AudioBuffer<float> buffer (p.getTotalNumInputChannels(), 480);
        juce::MidiBuffer midi;
        const auto start = juce::Time::getMillisecondCounter();
        const auto played = [start] (int ms) { return juce::Time::getMillisecondCounter() - start >= (juce::uint32) ms; };
        juce::int64 seed = 1;
        while (! (played (milliseconds) && until()) && ! played (GuiHarness::defaultTimeoutMs))
        {
            for (int i = 0; i < 2; ++i)
            {
                TestHelpers::fillNoise (buffer, 0.7f, seed++);
                p.processBlock (buffer, midi);
            }
            GuiHarness::pump (20);
        }
    }

    class EditorScreenshot : public EditorTest::DesktopEditorFixture,
                             public ::testing::WithParamInterface<Shot>
    {
    };
}

TEST_P (EditorScreenshot, WrittenForReview)
{
    const auto& s = GetParam();
    storage::setGlobalTheme (s.theme);
    setStoredWidth (juce::String (s.width));
    auto& p = *processor;
    p.prepareToPlay (48000.0, 480);
    TestHelpers::setPlain (p, ParameterIds::ratio, 2.0f); // the third step, 4:1
    TestHelpers::setPlain (p, ParameterIds::in, s.compressing ? 3.0f : 0.0f);
    TestHelpers::setPlain (p, ParameterIds::bypass, s.compressing ? 0.0f : 1.0f);

    auto editor = openEditor();
    GuiHarness::DesktopWindow window (*editor);
    ASSERT_TRUE (window.isReady());
    ASSERT_EQ (editor->getWidth(), s.width);
    GuiHarness::XInput().moveTo (*editor, { editor->getWidth() - 2, editor->getHeight() / 2 }); // off every control
    // Until a value box that the pointer opened where the window appeared has waited its second
    // and faded out.
    playFor (p, 2000, [&] { return ! aValueBoxShows (*editor); });
    EXPECT_FALSE (aValueBoxShows (*editor)) << "no value box over the picture";

    const auto file = GuiHarness::writeScreenshot (*editor, nameOf (s));
    const auto image = juce::ImageFileFormat::loadFrom (file);
    EXPECT_EQ (image.getBounds(), editor->getLocalBounds());
    storage::setGlobalTheme (0);
}

INSTANTIATE_TEST_SUITE_P (ThemesSizesStates, EditorScreenshot, ::testing::Values (
    Shot { 1, 570, true }, Shot { 0, 570, true }, Shot { 1, 285, true }, Shot { 0, 285, true },
    Shot { 1, 570, false }, Shot { 0, 570, false }, Shot { 1, 285, false }, Shot { 0, 285, false }),
    testName);
