// Two instances writing the same preset at the same moment, in one host (two threads) and in two
// hosts (two processes): the check that the file did not change on disk and the write are one
// step against the other writer, so exactly one goes through and the other says why it did not.
// The same holds for the stars: one instance clearing the stars of presets that are gone while
// another renames a starred preset never takes the renamed preset's star for a lost one.
#include "BankWritesTestSupport.h"

#include "platform/FileTimes.h"
#include "support/RunTogether.h"

#include <csignal>
#include <string>

namespace
{
using namespace BankWritesTest;

constexpr const char* savedWarm = "Saved Warm";
constexpr const char* changedOnDisk = "Changed on disk since you loaded it (another instance, or the file manager). "
                                      "Reload it, or use SAVE AS.";

/** SAVE by an instance that loaded the file as it is now, with a sound of its own. */
BankWrites::SaveRequest saveOfLoaded (const juce::File& preset, float ratio, const juce::String& description = {})
{
    return { preset, Platform::getLastWriteTimeMs (preset), {}, false, makeSnapshot ("Warm", ratio, description) };
}

/** What a SAVE in a process of its own answered. */
struct Answer
{
    bool done = false;
    juce::String status;
};

/** Runs each SAVE in a child process of its own, both released at once. */
std::pair<Answer, Answer> saveInTwoProcesses (const BankWrites::SaveRequest& first, const BankWrites::SaveRequest& second)
{
    const auto save = [] (const BankWrites::SaveRequest& request)
    {
        return [&request]
        {
            const auto outcome = BankWrites::savePreset (request);
            return std::string (outcome.done ? "1" : "0") + outcome.status.getText().toStdString();
        };
    };
    const auto toAnswer = [] (const std::string& text)
    {
        return text.empty() || (text[0] != '0' && text[0] != '1') ? Answer { false, juce::String (text) }
                                                                   : Answer { text[0] == '1', juce::String (text.substr (1)) };
    };
    const auto [a, b] = RunTogether::inTwoProcesses (save (first), save (second));
    return { toAnswer (a), toAnswer (b) };
}

/** A bank with many starred presets that stay, and a starred "Warm" about to be renamed "Hot",
    whose star is the last one the prune looks at: the prune's look at the files takes long
    enough for a rename released with it to fall inside it. */
class StarsDuringARename : public CleanBank
{
protected:
    static constexpr int otherStars = 60;
    static constexpr const char* warmStar = "Warm.HalvessaPreset";
    static constexpr const char* hotStar = "Hot.HalvessaPreset";

    void SetUp() override
    {
        CleanBank::SetUp();
        for (int i = 0; i < otherStars; ++i)
            others.add ("Other/p" + juce::String (i) + ".HalvessaPreset");
        for (const auto& other : others)
            writePreset (other);
    }

    /** Starts a round: Warm on disk and starred last; returns RENAME as opened on it. */
    BankWrites::RenameRecord warmStarredLast()
    {
        root().getChildFile (hotStar).deleteFile();
        const auto warm = writePreset (warmStar);
        auto stars = others;
        stars.add (warmStar);
        EXPECT_TRUE (storage::saveFavourites (stars));
        BankWrites::RenameRecord opened;
        EXPECT_TRUE (BankWrites::readRenameRecord (warm, opened));
        return opened;
    }

    /** The renamed preset keeps its star, and every other star stays. */
    void expectTheStarFollowed (int round)
    {
        const auto stars = storage::loadFavourites();
        EXPECT_TRUE (stars.contains (hotStar)) << "round " << round << ": the star of the renamed preset is lost";
        EXPECT_FALSE (stars.contains (warmStar)) << "round " << round;
        auto expected = others;
        expected.add (hotStar);
        EXPECT_TRUE (stars == expected) << "round " << round << ": every other star stays";
    }

    juce::StringArray others;
};

TEST_F (StarsDuringARename, InOneHostTheStarOfTheRenamedPresetIsNeverLost)
{
    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round)
    {
        const auto opened = warmStarredLast();
        BankWrites::Outcome renamed;
        RunTogether::onTwoThreads ([&] { renamed = BankWrites::renamePreset (opened, "Hot", "", "", {}); },
                                   [] { storage::pruneMissingFavourites (true); });

        ASSERT_TRUE (renamed.done) << renamed.status;
        EXPECT_EQ (renamed.status, "Renamed to Hot") << "no word of a star that did not follow";
        expectTheStarFollowed (round);
    }
}

TEST_F (StarsDuringARename, InTwoHostsTheStarOfTheRenamedPresetIsNeverLost)
{
    constexpr int rounds = 15;
    for (int round = 0; round < rounds; ++round)
    {
        const auto opened = warmStarredLast();
        const auto [renamed, pruned] = RunTogether::inTwoProcesses (
            [&] { return BankWrites::renamePreset (opened, "Hot", "", "", {}).status.getText().toStdString(); },
            [] { return std::to_string (storage::pruneMissingFavourites (true)); });

        ASSERT_EQ (renamed, "Renamed to Hot") << "round " << round;
        expectTheStarFollowed (round);
    }
}

class WritersAtOnce : public CleanBank {};

TEST_F (WritersAtOnce, TwoSavesOfOnePresetInOneHostSaveOnceAndTellTheOtherItChanged)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    constexpr int rounds = 40;
    for (int round = 0; round < rounds; ++round)
    {
        const auto first = saveOfLoaded (warm, 2.0f + (float) round), second = saveOfLoaded (warm, 200.0f + (float) round);
        BankWrites::Outcome a, b;
        RunTogether::onTwoThreads ([&] { a = BankWrites::savePreset (first); }, [&] { b = BankWrites::savePreset (second); });

        ASSERT_NE (a.done, b.done) << "round " << round << ": \"" << a.status << "\" and \"" << b.status << "\"";
        EXPECT_EQ ((a.done ? a : b).status, savedWarm);
        EXPECT_EQ ((a.done ? b : a).status, changedOnDisk);
        EXPECT_FLOAT_EQ (ratioOf (warm), a.done ? 2.0f + (float) round : 200.0f + (float) round)
            << "round " << round << ": the file is the one that said Saved, whole";
    }
    EXPECT_EQ (bankContents(), juce::StringArray ({ "Warm.HalvessaPreset" })) << "no temporary file left";
}

TEST_F (WritersAtOnce, TwoSavesOfOnePresetInTwoHostsSaveOnceAndTellTheOtherItChanged)
{
    const auto warm = writePreset ("Warm.HalvessaPreset");
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round)
    {
        const auto first = saveOfLoaded (warm, 2.0f + (float) round), second = saveOfLoaded (warm, 200.0f + (float) round);
        const auto [a, b] = saveInTwoProcesses (first, second);

        ASSERT_NE (a.done, b.done) << "round " << round << ": \"" << a.status << "\" and \"" << b.status << "\"";
        EXPECT_EQ ((a.done ? a : b).status, savedWarm);
        EXPECT_EQ ((a.done ? b : a).status, changedOnDisk);
        EXPECT_FLOAT_EQ (ratioOf (warm), a.done ? 2.0f + (float) round : 200.0f + (float) round)
            << "round " << round << ": the file is the one that said Saved, whole";
    }
}

TEST_F (WritersAtOnce, ASaveAndARenameOfOnePresetNeverBothGoThrough)
{
    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round)
    {
        root().getChildFile ("Hot.HalvessaPreset").deleteFile();
        const auto warm = writePreset ("Warm.HalvessaPreset");
        BankWrites::RenameRecord opened;
        ASSERT_TRUE (BankWrites::readRenameRecord (warm, opened));
        const auto save = saveOfLoaded (warm, 2.0f);

        BankWrites::Outcome saved, renamed;
        RunTogether::onTwoThreads ([&] { saved = BankWrites::savePreset (save); },
                                   [&] { renamed = BankWrites::renamePreset (opened, "Hot", "", "", {}); });

        // Both through would rename the saved sound away and write the old one over it.
        ASSERT_NE (saved.done, renamed.done) << "round " << round << ": \"" << saved.status << "\" and \"" << renamed.status << "\"";
        if (saved.done)
        {
            EXPECT_FLOAT_EQ (ratioOf (warm), 2.0f);
            EXPECT_TRUE (renamed.status.getText().contains ("changed on disk since you opened RENAME")) << renamed.status;
        }
        else
        {
            EXPECT_EQ (bankContents(), juce::StringArray ({ "Hot.HalvessaPreset" }));
            EXPECT_EQ (saved.status, "The loaded preset's file is gone (moved or deleted outside Halvessa). Use SAVE AS.");
        }
    }
}

TEST_F (WritersAtOnce, ADescriptionEditAtTheMomentOfASaveNeverTakesTheSavedSoundBack)
{
    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round)
    {
        const auto warm = writePreset ("Warm.HalvessaPreset");
        const auto save = saveOfLoaded (warm, 2.0f, "saved");

        BankWrites::Outcome saved, edited;
        RunTogether::onTwoThreads ([&] { saved = BankWrites::savePreset (save); },
                                   [&] { edited = BankWrites::applyDetails (warm, "edited", "", {}); });

        ASSERT_TRUE (edited.done) << edited.status;
        const auto now = read (warm);
        if (saved.done)
        {
            EXPECT_FLOAT_EQ (ratioOf (warm), 2.0f) << "round " << round << ": the sound that said Saved stays saved";
            EXPECT_EQ (now.description, "edited") << "the edit came after the save, on top of it";
        }
        else
        {
            EXPECT_EQ (saved.status, changedOnDisk);
            EXPECT_EQ (now.description, "edited");
        }
    }
}
}
