/*
 * Checks that a processor built for a given wrapper type tells its listeners every parameter's
 * current value exactly once after a step that changes nothing (preparing again, restoring the
 * same state, applying a preset of the same values), but only under LV2. Under VST3 and Standalone
 * it must say nothing. WrapperStandIn records what it hears per parameter index and counts
 * non-parameter state changes. SetUp moves three parameters off their defaults before attaching
 * it, and expectReportAfter clears the record, runs the step and compares against the values taken
 * beforehand.
 */
#include <gtest/gtest.h>

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "support/TestHelpers.h"

#include <functional>
#include <map>
#include <vector>

using WrapperType = juce::AudioProcessor::WrapperType;

/** Stands in for a plug-in wrapper: JUCE's wrappers learn parameter values as processor
    listeners, and the LV2 wrapper sends each one it hears of to the host. */
class WrapperStandIn : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float normalised) override
    {
        // Keyed by index, so the map's size counts distinct parameters heard and each vector's
        // length counts repeats.
        reported[index].push_back (normalised);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // What JUCE's LV2 wrapper passes on to the host as a modified state.
        if (details.nonParameterStateChanged)
            ++stateChanges;
    }

    std::map<int, std::vector<float>> reported;
    int stateChanges = 0;
};

struct AnnouncementCase
{
    WrapperType type;
    const char* name;
    bool announces;
};

void PrintTo (const AnnouncementCase& c, std::ostream* os) { *os << c.name; }

class HostAnnouncement : public ::testing::TestWithParam<AnnouncementCase>
{
protected:
    void SetUp() override
    {
        processor = TestHelpers::makeProcessor (GetParam().type);
        processor->prepareToPlay (48000.0, 512);
        // Values off the defaults, so a report of a default rather than the current value fails
        // the comparison with getValue().
        TestHelpers::setPlain (*processor, ParameterIds::ratio, 5.0f);
        TestHelpers::setPlain (*processor, ParameterIds::in, 12.6f);
        TestHelpers::setPlain (*processor, ParameterIds::hammer, 1.0f);
        // Attached last, so the set-up changes above are not counted; stateChanges is never
        // cleared, so it covers everything after this.
        processor->addListener (&wrapper);
    }

    void TearDown() override { processor->removeListener (&wrapper); }

    /** Runs a step that leaves every value as it was and checks what the wrapper heard: under
        LV2 every parameter once with its current value, elsewhere nothing at all. */
    void expectReportAfter (const std::function<void()>& step)
    {
        const auto valuesBefore = processor->captureReferenceValues();
        const auto inGainBefore = processor->mirrors.in.load();
        wrapper.reported.clear();
        step();

        const auto& parameters = processor->getParameters();
        if (GetParam().announces)
        {
            // Equal sizes mean no index outside the parameter list was heard.
            EXPECT_EQ (wrapper.reported.size(), (size_t) parameters.size());
            for (auto* parameter : parameters)
            {
                const auto& heard = wrapper.reported[parameter->getParameterIndex()];
                // ASSERT, because front() on an empty vector would be invalid for a parameter
                // never heard.
                ASSERT_EQ (heard.size(), 1u) << parameter->getName (64);
                EXPECT_EQ (heard.front(), parameter->getValue()) << parameter->getName (64);
            }
        }
        else
        {
            EXPECT_TRUE (wrapper.reported.empty()) << "a VST3 host would record each as an edit by the user";
        }

        EXPECT_EQ (processor->captureReferenceValues(), valuesBefore);
        EXPECT_EQ (processor->mirrors.in.load(), inGainBefore);
        EXPECT_EQ (wrapper.stateChanges, 0) << "the host would mark its session modified";
    }

    std::unique_ptr<PluginProcessor> processor;
    WrapperStandIn wrapper;
};

TEST_P (HostAnnouncement, PreparingReportsEveryValueToAnLv2HostOnly)
{
    expectReportAfter ([this] { processor->prepareToPlay (48000.0, 512); });
}

TEST_P (HostAnnouncement, RestoringTheSameSessionReportsEveryValueToAnLv2HostOnly)
{
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    expectReportAfter ([&] { processor->setStateInformation (state.getData(), (int) state.getSize()); });
}

TEST_P (HostAnnouncement, LoadingAPresetOfTheSameValuesReportsEveryValueToAnLv2HostOnly)
{
    // A snapshot of the current values, so applying it leaves every value where it was.
    const auto preset = processor->captureSnapshot ("Same", {});
    expectReportAfter ([&] { processor->applyPreset (preset, "Same"); });
}

INSTANTIATE_TEST_SUITE_P (WrapperTypes, HostAnnouncement,
                          ::testing::Values (AnnouncementCase { WrapperType::wrapperType_LV2, "LV2", true },
                                             AnnouncementCase { WrapperType::wrapperType_VST3, "VST3", false },
                                             AnnouncementCase { WrapperType::wrapperType_Standalone, "Standalone", false }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
