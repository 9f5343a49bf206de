// Two instances writing the same preset at the same moment, in one host (two threads) and in two
// hosts (two processes): the check that the file did not change on disk and the write are one
// step against the other writer, so exactly one goes through and the other says why it did not.
#include "BankWritesTestSupport.h"

#include "platform/FileTimes.h"
#include "support/RunTogether.h"

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

/** Runs each SAVE in a child process of its own; both wait at one gate (a pipe both read) that
    opens for both at once when its last writer closes. */
std::pair<Answer, Answer> saveInTwoProcesses (const BankWrites::SaveRequest& first, const BankWrites::SaveRequest& second)
{
    int gate[2];
    if (::pipe (gate) != 0)
        return {};

    struct Child { pid_t pid = -1; int answer = -1; };
    const auto start = [&] (const BankWrites::SaveRequest& request)
    {
        int answer[2];
        if (::pipe (answer) != 0)
            return Child {};
        const auto pid = ::fork();
        if (pid == 0)
        {
            ::close (gate[1]);
            ::close (answer[0]);
            char ignored = 0;
            while (::read (gate[0], &ignored, 1) > 0) {}
            const auto outcome = BankWrites::savePreset (request);
            const auto text = std::string (outcome.done ? "1" : "0") + outcome.status.getText().toStdString();
            [[maybe_unused]] const auto written = ::write (answer[1], text.data(), text.size());
            ::_exit (0);
        }
        ::close (answer[1]);
        return Child { pid, answer[0] };
    };

    const auto a = start (first), b = start (second);
    ::close (gate[0]);
    ::close (gate[1]); // both children read the end of the gate now

    const auto collect = [] (const Child& child)
    {
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read (child.answer, buffer, sizeof (buffer))) > 0;)
            text.append (buffer, (size_t) n);
        ::close (child.answer);
        ::waitpid (child.pid, nullptr, 0);
        return text.empty() ? Answer { false, "no answer" } : Answer { text[0] == '1', juce::String (text.substr (1)) };
    };
    const auto answerA = collect (a);
    return { answerA, collect (b) };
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
