// Whether an LV2 host marks its session modified after a change in Halvessa's own window. The
// built LV2 is hosted through lilv as Ardour hosts it, its window opened with instance access in
// a window of the host's on the display, and clicked with real X events. The plug-in says its
// state changed with state:StateChanged on its notify output; Ardour then marks the session
// modified and asks before it quits. What the host does itself (its own values, a restore, a new
// instance's report of its values) marks nothing: HostLv2ParameterValuesTest.
#include <gtest/gtest.h>

#include "bank/VXBankBar.h"
#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/PresetFile.h"
#include "editor/PluginEditor.h"
#include "host/LilvEditor.h"
#include "host/LilvHost.h"
#include "support/ComponentSearch.h"
#include "support/EditorTestSupport.h"
#include "support/GuiHarness.h"

#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace
{
    constexpr float defaultRatio = 2.0f;  // 4:1, in the Default preset
    constexpr float warmRatio = 6.0f;     // 40:1, in the bank's other preset

    /** What the host heard from the plug-in over the blocks it ran. */
    struct Heard
    {
        void add (const std::vector<LilvHost::Message>& messages)
        {
            for (const auto& m : messages)
            {
                if (m.objectType == LilvHost::stateChangedType)
                    ++stateChanges;
                else if (m.objectType == LilvHost::patchSetType)
                    values[m.property] = m.value;
            }
        }

        bool heardRatio (float ratio) const
        {
            const auto it = values.find (LilvSupport::parameterUri (ParameterIds::ratio));
            return it != values.end() && it->second == (double) ratio;
        }

        int stateChanges = 0;
        std::map<juce::String, double> values; // the latest value of each property
    };

    /** Where a click lands in the plug-in's window: a place in an editor of the product's laid
        out as the one in the host's window. */
    using Place = juce::Point<int> (*) (PluginEditor&);

    juce::Point<int> centreOfNamed (PluginEditor& editor, const juce::String& name)
    {
        auto* c = ComponentSearch::findChild (editor, name);
        return c != nullptr ? editor.getLocalArea (c, c->getLocalBounds()).getCentre() : juce::Point<int> { -1, -1 };
    }

    juce::Point<int> ratioStep5 (PluginEditor& e) { return centreOfNamed (e, "ratio5btn"); }
    juce::Point<int> abSwitch (PluginEditor& e) { return centreOfNamed (e, "chrome.ab"); }
    juce::Point<int> nextPreset (PluginEditor& e)
    {
        auto* bar = dynamic_cast<VXBankBar*> (e.bankBar.get());
        return bar != nullptr ? e.getLocalArea (bar, bar->rightArrowArea).getCentre() : juce::Point<int> { -1, -1 };
    }
}

/** One change the user makes in the window, after some that set the scene. */
struct WindowEditCase
{
    const char* name;
    std::vector<Place> before;  // clicks whose result the host has heard before the edit
    float ratioBefore;          // Ratio once it has
    Place edit;
    float ratioAfter;           // Ratio once the host has heard the edit
};

void PrintTo (const WindowEditCase& c, std::ostream* os) { *os << c.name; }

/** The built LV2 in a lilv host with its window open, settled, and nothing marked modified yet. */
class HostEditorInLilv : public EditorTest::EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (! GuiHarness::isAvailable())
            GTEST_SKIP() << "no display, xdotool or xprop: run under tools/with-display.sh";

        writePreset (storage::getDefaultPresetFile(), defaultRatio);
        writePreset (storage::getBankRoot().getChildFile ("Warm.HalvessaPreset"), warmRatio);
        reference = openEditorWithBank();

        host = std::make_unique<LilvHost> (juce::File (HALVESSA_LV2_FOLDER).getChildFile ("Halvessa.lv2"), LilvSupport::pluginUri);
        ASSERT_EQ (host->getError(), "");
        host->activate();
        heard.add (host->runBlock());

        hostWindow.setSize (reference->getWidth(), reference->getHeight());
        window = std::make_unique<GuiHarness::DesktopWindow> (hostWindow);
        ASSERT_TRUE (window->isReady());
        editor = std::make_unique<LilvEditor> (*host, hostWindow);
        ASSERT_EQ (editor->getError(), "");
        ASSERT_EQ (hostWindow.getLocalBounds(), reference->getLocalBounds()) << "the plug-in's window asked for another size";
        // Whatever opening the window changed is sent with the next block.
        GuiHarness::settle();
        heard.add (host->runBlock());
        ASSERT_EQ (heard.stateChanges, 0) << "opening the window marked the session modified";
        ASSERT_TRUE (heard.heardRatio (defaultRatio));
    }

    void TearDown() override
    {
        editor.reset();
        window.reset();
        host.reset();
        reference.reset();
        EditorFixture::TearDown();
    }

    static void writePreset (const juce::File& file, float ratio)
    {
        PresetSnapshot snapshot;
        snapshot.values[ParameterIds::ratio] = ratio;
        ASSERT_TRUE (storage::writePresetFile (file, snapshot, nullptr)) << file.getFullPathName();
    }

    /** Runs blocks, the plug-in's window answering its events between them, until the condition
        on what the host heard holds or the time is up. */
    bool runBlocksUntil (const std::function<bool()>& condition, int timeoutMs = GuiHarness::defaultTimeoutMs)
    {
        return GuiHarness::waitFor ([&] { heard.add (host->runBlock()); return condition(); }, timeoutMs);
    }

    /** A real click in the plug-in's window. The window is the plug-in's, not the test's: what
        the click did shows only in what the host hears next. */
    bool click (Place place)
    {
        const auto at = place (*reference);
        if (! reference->getLocalBounds().contains (at))
            return false;
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        const auto p = displays.logicalToPhysical (hostWindow.localPointToGlobal (at));
        return input.run ({ "mousemove", juce::String (p.x), juce::String (p.y), "click", "1" });
    }

    std::unique_ptr<PluginEditor> reference;
    std::unique_ptr<LilvHost> host;
    juce::Component hostWindow;
    std::unique_ptr<GuiHarness::DesktopWindow> window;
    std::unique_ptr<LilvEditor> editor;
    GuiHarness::XInput input;
    Heard heard;
};

TEST_F (HostEditorInLilv, AValueTheHostSetsIsNoChangeOfTheUsersWhileTheWindowShowsIt)
{
    host->queuePatchSetInt (LilvSupport::parameterUri (ParameterIds::ratio), 5);
    heard.add (host->runBlock());
    // The window takes the value over in its next idle calls; what that changed goes out with
    // the block after.
    GuiHarness::settle();
    heard.add (host->runBlock());
    EXPECT_EQ (heard.stateChanges, 0);

    host->queuePatchGet (LilvSupport::parameterUri (ParameterIds::ratio));
    EXPECT_TRUE (runBlocksUntil ([&] { return heard.heardRatio (5.0f); })) << "the host's value did not arrive";
    EXPECT_EQ (heard.stateChanges, 0);
}

TEST_F (HostEditorInLilv, AStateChangeWithNoRoomLeftInItsBlockReachesTheHostWithTheNext)
{
    // The output sequence's header, then one event of an integer value: its time, a patch:Set
    // and two properties (a URID and an Int) of 24 bytes each. Four bytes more leave no room
    // for another event, not even for its time.
    constexpr size_t intValueEventBytes = sizeof (int64_t) + sizeof (LV2_Atom_Object) + 2 * (sizeof (LV2_Atom_Property_Body) + 8);
    constexpr size_t roomForOneValue = sizeof (LV2_Atom_Sequence) + intValueEventBytes + 4;
    host->setOutputRoom (roomForOneValue);

    ASSERT_TRUE (click (ratioStep5));
    ASSERT_TRUE (runBlocksUntil ([&] { return heard.heardRatio (5.0f); })) << "the edit's value did not arrive";
    EXPECT_EQ (heard.stateChanges, 0) << "the block of the value had no room for it";

    host->setOutputRoom (std::numeric_limits<size_t>::max());
    heard.add (host->runBlock());
    EXPECT_EQ (heard.stateChanges, 1) << "the host never heard that the state changed";
}

class HostEditorInLilvEdits : public HostEditorInLilv,
                              public ::testing::WithParamInterface<WindowEditCase>
{
};

TEST_P (HostEditorInLilvEdits, AChangeInThePluginsWindowTellsTheHostItsStateChanged)
{
    const auto& c = GetParam();
    for (auto* place : c.before)
        ASSERT_TRUE (click (place));
    if (! c.before.empty())
    {
        ASSERT_TRUE (runBlocksUntil ([&] { return heard.heardRatio (c.ratioBefore); })) << "the clicks before the edit";
    }

    heard = {};
    ASSERT_TRUE (click (c.edit));
    EXPECT_TRUE (runBlocksUntil ([&] { return heard.heardRatio (c.ratioAfter) && heard.stateChanges > 0; }))
        << "Ratio heard: " << heard.heardRatio (c.ratioAfter) << ", state changes: " << heard.stateChanges;
}

INSTANTIATE_TEST_SUITE_P (
    EveryKindOfEdit, HostEditorInLilvEdits,
    ::testing::Values (WindowEditCase { "RatioStepLabel", {}, defaultRatio, ratioStep5, 5.0f },
                       // To B (a copy of A: nothing changes), Ratio moved there, back to A.
                       WindowEditCase { "ABSwitch", { abSwitch, ratioStep5 }, 5.0f, abSwitch, defaultRatio },
                       WindowEditCase { "PresetBarStep", {}, defaultRatio, nextPreset, warmRatio }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
