/*
 * Checks that BankDragSource::parse accepts a drag description only when it names a preset or a
 * folder inside the bank root. A description is an absolute path, led by the folder prefix for a
 * folder, and it is accepted only if it stays below the root with no dot parts and passes through
 * no link. The fixture adds a Kick preset, a folder beside the bank, and two links inside the bank
 * that lead into that folder. It removes that folder before the shared fixture tears down.
 */
#include "BrowserTestSupport.h"

#include "BankTestTree.h"
#include "bank/BankDragSource.h"

namespace
{
    // Folders are described with this prefix in front of their path, and presets without it.
    const juce::String folderPrefix (CatListBox::folderDragPrefix);

    // Joins with a literal slash, so any dot parts stay in the text exactly as written.
    juce::String inBank (const juce::String& relative)
    {
        return BrowserTest::bankRoot().getFullPathName() + "/" + relative;
    }

    class DragSource : public BrowserTest::Fixture
    {
    protected:
        void SetUp() override
        {
            Fixture::SetUp();
            BrowserTest::writePreset ("Drums/Kick.HalvessaPreset");
            outside.createDirectory();
            outside.getChildFile ("Secret.HalvessaPreset").replaceWithText ("x");
            BankTest::makeLink (outside, BrowserTest::bankRoot().getChildFile ("Linked"));
            BankTest::makeLink (outside.getChildFile ("Secret.HalvessaPreset"), BrowserTest::bankRoot().getChildFile ("Alias.HalvessaPreset"));
        }

        void TearDown() override
        {
            outside.deleteRecursively();
            Fixture::TearDown();
        }

        BankDragSource parse (const juce::String& description) const
        {
            return BankDragSource::parse (description, BrowserTest::bankRoot());
        }

        // A sibling of the bank root, so any path that reaches it has left the bank.
        juce::File outside = BrowserTest::bankRoot().getParentDirectory().getChildFile ("Outside");
    };
}

TEST_F (DragSource, AcceptsThePresetsAndFoldersOfTheBank)
{
    const auto preset = parse (inBank ("Drums/Kick.HalvessaPreset"));
    EXPECT_EQ (preset.kind, BankDragSource::Kind::preset);
    EXPECT_EQ (preset.file, BrowserTest::bankRoot().getChildFile ("Drums/Kick.HalvessaPreset"));
    EXPECT_TRUE (preset.exists);

    const auto folder = parse (folderPrefix + inBank ("Drums"));
    EXPECT_EQ (folder.kind, BankDragSource::Kind::folder);
    EXPECT_TRUE (folder.exists);

    const auto gone = parse (inBank ("Drums/Snare.HalvessaPreset"));
    EXPECT_EQ (gone.kind, BankDragSource::Kind::preset) << "a preset gone since the drag began is still named";
    EXPECT_FALSE (gone.exists) << "... but nothing may act on it";
}

TEST_F (DragSource, RefusesEveryDescriptionThatCouldReachOutsideTheBank)
{
    const auto root = BrowserTest::bankRoot().getFullPathName();
    // Each entry is one way out of the bank: relative text, dot parts (even ones that stay
    // inside), a link to a folder or a preset, the root itself as a folder to move, a sibling
    // whose name only begins with the root's text, a wrong extension, a tilde home and the empty
    // string.
    const juce::StringArray refused {
        "Drums/Kick.HalvessaPreset",                                  // relative: never becomes a File
        "./Drums/Kick.HalvessaPreset",
        folderPrefix + "Drums",
        inBank ("Drums/../../Outside/Secret.HalvessaPreset"),         // climbs out
        inBank ("Drums/./Kick.HalvessaPreset"),
        outside.getChildFile ("Secret.HalvessaPreset").getFullPathName(),
        inBank ("Linked/Secret.HalvessaPreset"),                       // through a linked folder
        inBank ("Alias.HalvessaPreset"),                               // a linked preset
        folderPrefix + inBank ("Linked"),
        folderPrefix + root,                                           // the root is not a folder to move
        folderPrefix + outside.getFullPathName(),
        root + "Evil/Kick.HalvessaPreset",                             // shares the root's text, not the root
        inBank ("Drums/Kick.txt"),                                      // neither preset nor folder
        "~nobody-here/Kick.HalvessaPreset",                             // a user's home that is not there
        "",
    };

    for (const auto& description : refused)
        EXPECT_FALSE (parse (description).isAccepted()) << description;
}

TEST (DragSourceWithoutBank, AnEmptyRootAcceptsNothing)
{
    // With no bank root, even a well-formed absolute preset path is refused.
    EXPECT_FALSE (BankDragSource::parse ("/tmp/Kick.HalvessaPreset", juce::File()).isAccepted());
}
