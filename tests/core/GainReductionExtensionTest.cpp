/*
 * Tests ZIVGainReductionExtension, which stores a gain reduction in dB and hands it to a host
 * through the Presonus IGainReductionInfo interface. Hosts reach that interface through the
 * extension's audio-processor query, its edit-controller query or the interface's own
 * queryInterface. A successful query sets obj to the interface and an unknown one clears it. The
 * last test checks that the plugin processor exposes this same extension as its VST3 client
 * extensions.
 */
#include <gtest/gtest.h>

#include "core/PluginProcessor.h"
#include "core/ZIVGainReductionExtension.h"
#include "support/TestHelpers.h"

namespace
{
    // An interface ID the extension has no business answering.
    const Steinberg::TUID unrelatedIid = INLINE_UID (0x12345678, 0x9abcdef0, 0x0fedcba9, 0x87654321);
}

// A stored positive reduction is reported negated. A negative stored value reports 0, and 80 is
// reported as -35, so -35 is the lowest value seen.
struct ReportCase { float storedDb; double reportedDb; };

class GainReductionReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P (GainReductionReport, HandsTheHostZeroOrANegativeReduction)
{
    ZIVGainReductionExtension extension;
    extension.setGainReductionDb (GetParam().storedDb);
    EXPECT_DOUBLE_EQ (extension.getGainReductionValueInDb(), GetParam().reportedDb);
}

INSTANTIATE_TEST_SUITE_P (StoredValues, GainReductionReport,
                          ::testing::Values (ReportCase { 12.5f, -12.5 }, ReportCase { 0.0f, 0.0 },
                                             ReportCase { -3.0f, 0.0 }, ReportCase { 35.0f, -35.0 },
                                             ReportCase { 80.0f, -35.0 }));

TEST (GainReductionExtension, AnswersOnlyTheGainReductionInterfaceForTheAudioProcessor)
{
    ZIVGainReductionExtension extension;
    void* obj = &extension;

    EXPECT_EQ (extension.queryIAudioProcessor (Presonus::IGainReductionInfo_iid, &obj), Steinberg::kResultOk);
    EXPECT_EQ (obj, static_cast<Presonus::IGainReductionInfo*> (&extension));

    // obj is reset to non-null before each query, so the later nullptr check proves the failed
    // call cleared it.
    for (const auto* iid : { (const char*) unrelatedIid, (const char*) Steinberg::FUnknown_iid })
    {
        obj = &extension;
        EXPECT_EQ (extension.queryIAudioProcessor (iid, &obj), Steinberg::kNoInterface);
        EXPECT_EQ (obj, nullptr);
    }

    // Hosts look for the interface on the edit controller, as its header documents.
    obj = nullptr;
    EXPECT_EQ (extension.queryIEditController (Presonus::IGainReductionInfo_iid, &obj), Steinberg::kResultOk);
    EXPECT_EQ (obj, static_cast<Presonus::IGainReductionInfo*> (&extension));

    obj = &extension;
    // The edit-controller path reports -1 for an unknown interface and also clears obj.
    EXPECT_EQ (extension.queryIEditController (unrelatedIid, &obj), -1);
    EXPECT_EQ (obj, nullptr);
}

TEST (GainReductionExtension, InterfaceAnswersItselfAndItsBaseWithoutCounting)
{
    ZIVGainReductionExtension extension;
    Presonus::IGainReductionInfo& info = extension;
    void* obj = nullptr;

    for (const auto* iid : { (const char*) Presonus::IGainReductionInfo_iid, (const char*) Steinberg::FUnknown_iid })
    {
        obj = nullptr;
        EXPECT_EQ (info.queryInterface (iid, &obj), Steinberg::kResultOk);
        EXPECT_EQ (obj, &info);
    }

    obj = &extension;
    EXPECT_EQ (info.queryInterface (unrelatedIid, &obj), Steinberg::kNoInterface);
    EXPECT_EQ (obj, nullptr);

    // addRef and release always return 1 here, so no count is kept.
    EXPECT_EQ (info.addRef(), 1u);
    EXPECT_EQ (info.release(), 1u);
    EXPECT_EQ (info.release(), 1u); // never deletes: the processor owns it
}

TEST (GainReductionExtension, ProcessorForwardsTheVst3WrappersQueryToItsExtension)
{
    // The processor is reached as a juce::AudioProcessor, as the VST3 wrapper sees it. A stored 6
    // dB comes back as -6 through both query paths.
    auto p = TestHelpers::makeProcessor();
    auto* asAudioProcessor = static_cast<juce::AudioProcessor*> (p.get());
    auto* extensions = dynamic_cast<juce::VST3ClientExtensions*> (asAudioProcessor);
    ASSERT_NE (extensions, nullptr);

    p->gainReductionExtension.setGainReductionDb (6.0f);
    void* obj = nullptr;
    ASSERT_EQ (extensions->queryIAudioProcessor (Presonus::IGainReductionInfo_iid, &obj), Steinberg::kResultOk);
    ASSERT_NE (obj, nullptr);
    EXPECT_DOUBLE_EQ (static_cast<Presonus::IGainReductionInfo*> (obj)->getGainReductionValueInDb(), -6.0);

    obj = nullptr;
    ASSERT_EQ (extensions->queryIEditController (Presonus::IGainReductionInfo_iid, &obj), Steinberg::kResultOk);
    EXPECT_DOUBLE_EQ (static_cast<Presonus::IGainReductionInfo*> (obj)->getGainReductionValueInDb(), -6.0);
    EXPECT_EQ (p->getVST3ClientExtensions(), &p->gainReductionExtension);
}
