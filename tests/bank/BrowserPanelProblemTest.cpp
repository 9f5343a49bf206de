// A write that fails while a panel is open: the panel and its backdrop cover the status strip,
// so the panel says what went wrong itself, stays open with everything typed in it, and the
// bank is left as it was.
#include "BankTestTree.h"
#include "BrowserWritesFixture.h"

#include "platform/FileIdentity.h"

#include <functional>
#include <string>

using namespace BankWritesTest;

namespace
{
    /** The fields as the user left them before pressing Return. */
    struct Typed
    {
        juce::String name, description, tags;
    };

    class PanelFailures;

    struct PanelFailureCase
    {
        std::string title;
        /** Writes the bank, opens the panel, types into it and sets the fault up; returns what
            the fields hold. */
        std::function<Typed (PanelFailures&)> openAndType;
        const char* expectedProblem;
        /** What the fault itself puts into the bank (another program taking a name). */
        juce::StringArray madeByTheFault = {};
    };

    class PanelFailures : public BrowserWrites, public ::testing::WithParamInterface<PanelFailureCase>
    {
    public:
        /** So a case can open the panel on a browser that lists its bank. */
        using BrowserWrites::select;
        using BrowserWrites::load;
        using BrowserWrites::shown;
        using BrowserWrites::type;

        void TearDown() override
        {
            for (const auto& folder : lockedFolders)
                Platform::setFolderLocked (folder, false);
            for (const auto& file : lockedFiles)
                Platform::setLocked (file, false);
            BrowserWrites::TearDown();
        }

        juce::Array<juce::File> lockedFolders, lockedFiles;
    };

    Typed typeAll (VXBankBrowser& b, const Typed& typed)
    {
        auto& panel = b.savePanel;
        if (! panel.nameEditor.isReadOnly())
            PanelFailures::type (panel.nameEditor, typed.name);
        PanelFailures::type (panel.descriptionEditor, typed.description);
        PanelFailures::type (panel.tagsEditor, typed.tags);
        return { panel.nameEditor.getText(), typed.description, typed.tags };
    }
}

TEST_P (PanelFailures, AreShownInThePanelWhichKeepsWhatWasTyped)
{
    const auto& c = GetParam();
    const auto before = [&]
    {
        auto contents = bankContents();
        contents.addArray (c.madeByTheFault);
        contents.sort (false);
        return contents;
    };
    const auto typed = c.openAndType (*this);
    auto* b = browser.get();
    ASSERT_TRUE (b->savePanel.isVisible());
    const auto expectedContents = before();

    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));

    EXPECT_EQ (b->savePanel.problem, c.expectedProblem) << "in the panel, where the user is looking";
    EXPECT_TRUE (b->savePanel.isVisible());
    EXPECT_TRUE (b->scrim.isVisible());
    EXPECT_EQ (b->savePanel.nameEditor.getText(), typed.name);
    EXPECT_EQ (b->savePanel.descriptionEditor.getText(), typed.description);
    EXPECT_EQ (b->savePanel.tagsEditor.getText(), typed.tags);
    EXPECT_EQ (bankContents(), expectedContents) << "nothing written, renamed or created, and no temporary file left";
    EXPECT_NE (b->getStripText(), c.expectedProblem) << "not in the strip under the backdrop";

    // Typing again makes way for the hints; the panel closed, nothing turns up in the strip late.
    type (b->savePanel.descriptionEditor, typed.description + " ");
    EXPECT_TRUE (b->savePanel.problem.isEmpty());
    EXPECT_TRUE (key (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (b->savePanel.problem, c.expectedProblem) << "a second try says it again";
    b->savePanel.cancelButton.onClick();
    EXPECT_FALSE (b->savePanel.isVisible());
    EXPECT_TRUE (b->statusText.isEmpty());
    EXPECT_NE (b->getStripText(), c.expectedProblem);
}

INSTANTIATE_TEST_SUITE_P (WritingPanels, PanelFailures, ::testing::Values (
    PanelFailureCase { "SaveAsIntoAFolderThatCannotBeWritten", [] (PanelFailures& t)
        {
            const auto drums = makeFolder ("Drums");
            writePreset ("Drums/Kick.HalvessaPreset");
            auto& b = t.shown();
            b.rebuildFolderList (b.findFolderIndex (drums.getFullPathName()));
            EXPECT_TRUE (Platform::setFolderLocked (drums, true));
            t.lockedFolders.add (drums);
            b.openSavePanel (true);
            return typeAll (b, { "Punch", "Tight.", "drums, tight" });
        },
        "Could not write \"Punch\": its folder is locked (read-only)." },
    PanelFailureCase { "SaveOverALockedPreset", [] (PanelFailures& t)
        {
            const auto warm = writePreset ("Warm.HalvessaPreset", 4.0f, "Old words.");
            auto& b = t.shown();
            t.load (warm);
            EXPECT_TRUE (Platform::setLocked (warm, true));
            t.lockedFiles.add (warm);
            b.openSavePanel (false);
            return typeAll (b, { {}, "New words.", "warm" });
        },
        "Could not write \"Warm\": it is locked (read-only)." },
    PanelFailureCase { "RenameToANameTakenJustBeforeTheRename", [] (PanelFailures& t)
        {
            const auto warm = writePreset ("Warm.HalvessaPreset");
            auto& b = t.shown();
            t.select (warm);
            b.openRenamePanel();
            // Another program takes the name between the panel's checks and the rename.
            const auto target = warm.getSiblingFile ("Hot.HalvessaPreset");
            BankWrites::beforeRenameHook() = [target] (const juce::File&, const juce::File&) { BankTest::writeText (target, "x"); };
            return typeAll (b, { "Hot", "Warmer.", "" });
        },
        "\"Hot\" already exists there. Nothing was renamed.", { "Hot.HalvessaPreset" } },
    PanelFailureCase { "NewFolderWhereAFileHasTheName", [] (PanelFailures& t)
        {
            BrowserTest::writeFile ("Drums", "not a folder");
            auto& b = t.shown();
            b.openNewFolderPanel();
            return typeAll (b, { "Drums", {}, {} });
        },
        "Could not create folder \"Drums\": a file has that name there." },
    PanelFailureCase { "DescriptionAndTagsOfALockedPreset", [] (PanelFailures& t)
        {
            const auto warm = writePreset ("Warm.HalvessaPreset", 4.0f, "Old words.");
            auto& b = t.shown();
            t.select (warm);
            EXPECT_TRUE (Platform::setLocked (warm, true));
            t.lockedFiles.add (warm);
            b.openEditDetailsPanel();
            return typeAll (b, { {}, "New words.", "warm" });
        },
        "Could not update the description and tags of \"Warm\": it is locked (read-only)." }),
    [] (const ::testing::TestParamInfo<PanelFailureCase>& info) { return info.param.title; });
