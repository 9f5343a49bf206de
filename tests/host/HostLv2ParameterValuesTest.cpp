// What an LV2 host learns of the parameter values. The built LV2 is hosted through lilv as
// Ardour, Qtractor and jalv host it: values travel as patch:Set messages on the atom ports, in
// the atom type the description gives each parameter, and a host's generic controls show only
// what the plug-in sends.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "core/storage/BankFolder.h"
#include "host/LilvHost.h"
#include "support/StorageTestSupport.h"

#include <cmath>

namespace
{
    using LilvSupport::pluginUri;
    const auto propertyUri = LilvSupport::parameterUri;
    constexpr const char* stateChangedUri = LilvHost::stateChangedType;
    constexpr const char* patchSetUri = LilvHost::patchSetType;

    struct ValueCase
    {
        const char* id;
        const char* type;
        double value;
    };

    const char* const boolType = LilvHost::boolType;
    const char* const intType = LilvHost::intType;
    const char* const floatType = LilvHost::floatType;

    /** The Default preset of these tests: what a user might keep as the start of every mix. */
    const ValueCase defaultPresetValues[] = {
        { "vx_halvesa_infodump_btn",    boolType,  0.0 },
        { "vx_halvesa_bypass_btn",      boolType,  0.0 },
        { "vx_halvesa_phaseflip_btn",   boolType,  0.0 },
        { "vx_halvesa_ostype_sldr",     boolType,  0.0 },
        { "vx_halvesa_sc_btn",          boolType,  0.0 },
        { "vx_halvesa_attack_sldr",     floatType, 0.0 },
        { "vx_halvesa_release_sldr",    floatType, 0.0 },
        { "vx_halvesa_ratio_sldr",      intType,   2.0 },  // 4:1
        { "vx_halvesa_in_sldr",         floatType, 12.6 },
        { "vx_halvesa_out_sldr",        floatType, 0.0 },
        { "vx_halvesa_mix_sldr",        floatType, 0.0 },
        { "vx_halvesa_link_sldr",       floatType, 1.0 },  // 100
        { "vx_halvesa_schpf_freq_sldr", intType,   0.0 },
        { "vx_halvessa_hammer_btn",     boolType,  0.0 },
        { "vx_halvesa_match_btn",       boolType,  0.0 },
    };

    /** The values in storedSession. */
    const ValueCase storedSessionValues[] = {
        { "vx_halvesa_infodump_btn",    boolType,  0.0 },
        { "vx_halvesa_bypass_btn",      boolType,  0.0 },
        { "vx_halvesa_phaseflip_btn",   boolType,  1.0 },
        { "vx_halvesa_ostype_sldr",     boolType,  1.0 },  // HD
        { "vx_halvesa_sc_btn",          boolType,  1.0 },
        { "vx_halvesa_attack_sldr",     floatType, -35.5 },
        { "vx_halvesa_release_sldr",    floatType, 42.3 },
        { "vx_halvesa_ratio_sldr",      intType,   5.0 },  // 20:1
        { "vx_halvesa_in_sldr",         floatType, 12.6 },
        { "vx_halvesa_out_sldr",        floatType, -3.25 },
        { "vx_halvesa_mix_sldr",        floatType, 25.0 },
        { "vx_halvesa_link_sldr",       floatType, 0.35 },
        { "vx_halvesa_schpf_freq_sldr", intType,   7.0 },  // 130 Hz
        { "vx_halvessa_hammer_btn",     boolType,  1.0 },
        { "vx_halvesa_match_btn",       boolType,  1.0 },
    };

    /** The LV2 state an Ardour or Qtractor session of the 2.1.0 build holds for one instance:
        saved by that build (before it described switches and steps by type) after a host had
        set the values above. */
    const char* const storedSession =
        "926.VMjLgT4....O+fWarAhckI2bo8la8HRLt.iHfTlai8FYo41Y8HRUTYTK3HxO9.BOHwjUSAhc38EZgwlckMWXew1a"
        "gQVYj4VXsUVOhPTYlEVcrQmHfXGdegVXrYWYyE1Wr8VXjUFYvEFcn0iHh.hc38EZgwlckMWXew1agQVYj0Fco0VY8HBL"
        "h.hc38EZgwlckMWXeMWYyMWZu4lYsQWOhDiH9vCTAIUPMARZj0iH1g2WnEFa1U1bg8UXzQWXis1WywFYxIBH1EFa0UVO"
        "hzxL03RMh7hO7.UPRETSfjFY8Hhc38EZgwlckMWXeIVdvE1by8kXz4lHfXWXrUWY8HBLt.iHu3COPEjTA0DHoQVOhXGd"
        "egVXrYWYyE1Wo41WywFYxIBH1EFa0UVOhDiLtTSN4jSN3PyMzDiLw.SNh7hO7.UPRETSfjFY8Hhc38EZgwlckMWXekla"
        "l8FY00FbeIFctIBH1EFa0UVOh.iKvHxK9vCTAIUPMARZj0iH1g2WnEFa1U1bg8Eao41ZeMGajImHfXWXrUWY8HBLtLCM"
        "4jSN4jSNz.yL4TyL0TiHu3COPEjTA0DHoQVOhXGdegVXrYWYyE1WsEFcig1WhQmah.hcgwVck0iHw3BLh7hO7.UPRETS"
        "fjFY8Hhc38EZgwlckMWXe0VZ380brQlbh.hcgwVck0iHxTiKvHxK9vCTAIUPMARZj0iH1g2WnEFa1U1bg80ayQWdvU1W"
        "ywFYxIBH1EFa0UVOhDiKvHxK9vCTAIUPMARZj0iH1g2WnEFa1U1bg80a0Q2WywFYxIBH1EFa0UVOhzxLtHSMh7hO7.UP"
        "RETSfjFY8Hhc38EZgwlckMWXeAGZgMWYlwVZv8kXz4lHfXWXrUWY8HRLt.iHu3COPEjTA0DHoQVOhXGdegVXrYWYyE1W"
        "xEFco81WywFYxIBH1EFa0UVOhTiKvHxK9vCTAIUPMARZj0iH1g2WnEFa1U1bg8kbkwVYgMWYeMGajImHfXWXrUWY8HBM"
        "x3xLv.CLvLCL0DyM0bCNwHxK9vCTAIUPMARZj0iH1g2WnEFa1U1bg80bi8kXz4lHfXWXrUWY8HRLt.iHu3COPEjTA0DH"
        "oQVOhXGdegVXrYWYyE1WyMFZvY1WlIWYw80brQlbh.hcgwVck0iH23BLh7hO7.UPRETSfjFY8Hhc38EZgwlckM2bg8EZ"
        "g0VakI2WhQmah.hcgwVck0iHw3BLh7hO77BRLY0T9..";

    LilvHost::State storedSessionState()
    {
        const juce::String text (storedSession);
        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1); // stored with its terminating zero
        return { { juce::String (pluginUri) + ":StateString", { bytes, "http://lv2plug.in/ns/ext/atom#String" } } };
    }

    /** The patch:Set messages by property; fails on any other message (state:StateChanged would
        mark the host's session modified). */
    std::map<juce::String, LilvHost::Message> valuesSent (const std::vector<LilvHost::Message>& messages)
    {
        std::map<juce::String, LilvHost::Message> byProperty;
        for (const auto& m : messages)
        {
            EXPECT_NE (m.objectType, stateChangedUri) << "the plug-in told the host its state changed";
            if (m.objectType == patchSetUri)
                byProperty[m.property] = m;
            else
                ADD_FAILURE() << "unexpected message " << m.objectType;
        }
        return byProperty;
    }

    template <size_t n>
    void expectEveryValue (const std::map<juce::String, LilvHost::Message>& sent, const ValueCase (&expected)[n])
    {
        EXPECT_EQ (sent.size(), n);
        for (const auto& c : expected)
        {
            const auto it = sent.find (propertyUri (c.id));
            if (it == sent.end())
            {
                ADD_FAILURE() << c.id << " was never sent";
                continue;
            }
            EXPECT_EQ (it->second.valueType, juce::String (c.type)) << c.id;
            EXPECT_NEAR (it->second.value, c.value, 1e-5) << c.id;
        }
    }
}

class Lv2HostLearnsValues : public StorageTest::CleanStorage
{
protected:
    void SetUp() override
    {
        CleanStorage::SetUp();
        PresetSnapshot defaults;
        for (const auto& c : defaultPresetValues)
            defaults.values[c.id] = (float) c.value;
        StorageTest::writePreset (storage::getDefaultPresetFile(), defaults);

        host = std::make_unique<LilvHost> (juce::File (HALVESSA_LV2_FOLDER).getChildFile ("Halvessa.lv2"), pluginUri);
        ASSERT_EQ (host->getError(), "");
        host->activate();
    }

    void TearDown() override
    {
        host.reset();
        CleanStorage::TearDown();
    }

    std::unique_ptr<LilvHost> host;
};

TEST_F (Lv2HostLearnsValues, ANewInstanceSendsEveryValueOnceWithItsFirstBlock)
{
    // The Default preset, applied as the instance was created, is what the host must show: not
    // 0 for everything, and not the defaults of the description either.
    expectEveryValue (valuesSent (host->runBlock()), defaultPresetValues);
    EXPECT_TRUE (host->runBlock().empty()) << "values that did not change were sent again";
}

TEST_F (Lv2HostLearnsValues, EveryRestoreOfAStoredSessionSendsEveryValue)
{
    host->runBlock();
    ASSERT_TRUE (host->restoreState (storedSessionState()));
    expectEveryValue (valuesSent (host->runBlock()), storedSessionValues);

    // Restoring it again changes nothing in the plug-in, but the host (Qtractor reloading a
    // preset, Ardour reverting a session) may hold other values by now.
    ASSERT_TRUE (host->restoreState (storedSessionState()));
    expectEveryValue (valuesSent (host->runBlock()), storedSessionValues);
    EXPECT_TRUE (host->runBlock().empty());

    // The session of the earlier build restores the same: its state saved again holds its values.
    const auto saved = host->saveState();
    ASSERT_EQ (saved.size(), 1u);
    const auto stored = saved.begin()->second.first;
    juce::MemoryBlock blob;
    blob.fromBase64Encoding (juce::String::fromUTF8 ((const char*) stored.getData()));
    auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    for (const auto& c : storedSessionValues)
    {
        auto* entry = xml->getChildByAttribute ("id", c.id);
        ASSERT_NE (entry, nullptr) << c.id;
        EXPECT_NEAR (entry->getDoubleAttribute ("value"), c.value, 1e-5) << c.id;
    }
}

TEST_F (Lv2HostLearnsValues, TheHostsEnabledPortIsNoneOfItsParametersNorAChangeOfTheUsers)
{
    host->runBlock();
    // The port has a bypass of its own in the plug-in: the product's Bypass keeps what the user
    // set, and the host's session is not marked modified by its own switch.
    for (const auto enabled : { false, true })
    {
        host->setEnabled (enabled);
        EXPECT_TRUE (host->runBlock().empty()) << "enabled " << (int) enabled;
        EXPECT_TRUE (host->runBlock().empty()) << "enabled " << (int) enabled;
    }
}

TEST_F (Lv2HostLearnsValues, AnswersPatchGetForEveryParameterOrForTheOneAskedFor)
{
    host->runBlock();
    // A host writes values in the types the description gives them, as Qtractor and Ardour do.
    host->queuePatchSetInt (propertyUri ("vx_halvesa_ratio_sldr"), 5);
    host->queuePatchSetFloat (propertyUri ("vx_halvesa_in_sldr"), 12.6f);
    host->queuePatchSetBool (propertyUri ("vx_halvesa_ostype_sldr"), true);
    host->queuePatchSetBool (propertyUri ("vx_halvesa_phaseflip_btn"), true);
    host->queuePatchSetFloat (propertyUri ("vx_halvesa_out_sldr"), -3.25f);
    host->queuePatchSetFloat (propertyUri ("vx_halvesa_attack_sldr"), -35.5f);
    host->queuePatchSetFloat (propertyUri ("vx_halvesa_release_sldr"), 42.3f);
    host->queuePatchSetBool (propertyUri ("vx_halvesa_sc_btn"), true);
    host->queuePatchSetFloat (propertyUri ("vx_halvesa_mix_sldr"), 25.0f);
    host->queuePatchSetFloat (propertyUri ("vx_halvesa_link_sldr"), 0.35f);
    host->queuePatchSetInt (propertyUri ("vx_halvesa_schpf_freq_sldr"), 7);
    host->queuePatchSetBool (propertyUri ("vx_halvessa_hammer_btn"), true);
    host->queuePatchSetBool (propertyUri ("vx_halvesa_match_btn"), true);
    EXPECT_TRUE (host->runBlock().empty()) << "a value the host set came back to it";

    host->queuePatchGet();
    expectEveryValue (valuesSent (host->runBlock()), storedSessionValues);

    host->queuePatchGet (propertyUri ("vx_halvesa_ratio_sldr"));
    const auto one = valuesSent (host->runBlock());
    ASSERT_EQ (one.size(), 1u);
    EXPECT_EQ (one.begin()->first, propertyUri ("vx_halvesa_ratio_sldr"));
    EXPECT_EQ (one.begin()->second.value, 5.0);
}
