#pragma once

#include "BankWritesTestSupport.h"
#include "BrowserTestSupport.h"

#include "core/ParameterIds.h"
#include "support/TestHelpers.h"

/** A shown browser at its design size that records what it tells the editor, over an empty
    bank and an empty Trash. */
class BrowserWrites : public BrowserTest::Fixture
{
protected:
    void SetUp() override
    {
        BrowserTest::Fixture::SetUp();
        BankWritesTest::clearTrashAndHook();
    }

    void TearDown() override
    {
        BrowserTest::Fixture::TearDown();
        BankWritesTest::clearTrashAndHook();
    }

    /** Builds and shows the browser (after the test wrote its bank). */
    VXBankBrowser& shown()
    {
        auto& b = makeBrowser();
        b.onPresetLoaded = [this] (const juce::String& name) { loadedNames.add (name); };
        b.onPresetRenamed = [this] (const juce::String& name) { renamedNames.add (name); };
        b.setBounds (0, 0, 720, 577);
        b.setShown (true);
        return b;
    }

    /** Lists a folder of the bank and selects a preset in it, as a click would (no load). */
    void select (const juce::File& preset)
    {
        browser->selectFolderOfFile (preset);
        ASSERT_TRUE (browser->selectPresetFile (preset));
    }

    /** Loads a preset as a click on its row does. */
    void load (const juce::File& preset)
    {
        browser->selectFolderOfFile (preset);
        browser->loadPresetAtRow (browser->presetPaths.indexOf (preset), false);
        ASSERT_EQ (processor->getLoadedPresetPath(), preset);
    }

    bool key (const juce::KeyPress& k, juce::Component* from = nullptr)
    {
        return browser->handleKey (k, from != nullptr ? from : browser.get());
    }

    /** Types into a field and lets its change message arrive. */
    static void type (juce::TextEditor& field, const juce::String& text)
    {
        field.setText (text, true);
        TestHelpers::pumpMessages (20);
    }

    /** What the user reads after an operation: the open panel's own line (the panel covers
        the status strip), else the status strip. */
    juce::String status() const
    {
        return browser->savePanel.isVisible() ? browser->savePanel.problem : browser->statusText.getText();
    }

    juce::StringArray loadedNames, renamedNames;
};
