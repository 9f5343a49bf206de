// Recolouring the framework's widgets of the bank with the current palette.
#include "editor/PaletteApplication.h"
#include "editor/ThemePalette.h"
#include "PaletteGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** A label that notes when its colours change, to see the order of the walk. */
    struct RecordingLabel : juce::Label
    {
        // The log is held by reference, so the caller's vector must outlive the label; each colour
        // change appends the label's name once.
        RecordingLabel (const juce::String& name, std::vector<juce::String>& logToUse) : log (logToUse) { setName (name); }
        void colourChanged() override { log.push_back (getName()); }
        std::vector<juce::String>& log;
    };

    /** The share of pixels close to a colour in a snapshot of the component. */
    int countPixelsNear (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Only nearly opaque pixels count, and each channel may differ by up to 23, so the
                // blended edges of glyphs still match their colour.
                if (p.getAlpha() > 200 && std::abs (p.getRed() - colour.getRed()) < 24
                    && std::abs (p.getGreen() - colour.getGreen()) < 24 && std::abs (p.getBlue() - colour.getBlue()) < 24)
                    ++count;
            }
        return count;
    }
}

class PaletteApplication : public ::testing::Test
{
protected:
    // Restores the palette and the editor's hooks when the fixture ends, since SetUp and the
    // theme-switching test overwrite the process-wide current palette.
    PaletteGuard guard;

    // Each test starts from the sandDune palette, so the expected entries below are read from a
    // known theme.
    void SetUp() override { ThemePalette::current().copyFrom (ThemePalette::sandDune()); }
    // Reads the current palette at the moment of the call, so after a theme switch it returns the
    // new theme's entry.
    static juce::Colour p (int entry) { return ThemePalette::current()[entry]; }
};

TEST_F (PaletteApplication, GivesEachWidgetKindItsEntries)
{
    juce::Component root, browser, bar, nested;
    juce::ListBox list;
    juce::TextButton button;
    juce::TextEditor searchBox, barEditor, deepEditor;
    juce::Label label;
    root.addAndMakeVisible (browser);
    root.addAndMakeVisible (bar);
    browser.addAndMakeVisible (list);
    browser.addAndMakeVisible (button);
    browser.addAndMakeVisible (searchBox);
    browser.addAndMakeVisible (nested);
    nested.addAndMakeVisible (deepEditor);
    bar.addAndMakeVisible (barEditor);
    bar.addAndMakeVisible (label);

    // The second argument marks the browser panel: only text editors that are its direct children
    // take entry 5 as background, while editors elsewhere take entry 10.
    applyPaletteToTree (&root, &browser);

    EXPECT_EQ (list.findColour (juce::ListBox::backgroundColourId), p (5));
    EXPECT_EQ (list.findColour (juce::ListBox::outlineColourId), p (62));
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), p (7));
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), p (21));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), p (22));

    EXPECT_EQ (searchBox.findColour (juce::TextEditor::backgroundColourId), p (5)) << "on the browser's panel";
    EXPECT_EQ (barEditor.findColour (juce::TextEditor::backgroundColourId), p (10)) << "outside the browser";
    // A grandchild of the browser gets the outside background, so only direct children of the
    // browser count as being on its panel.
    EXPECT_EQ (deepEditor.findColour (juce::TextEditor::backgroundColourId), p (10)) << "inside a browser child";
    for (auto* editor : { &searchBox, &barEditor })
    {
        EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), p (21));
        EXPECT_EQ (editor->findColour (juce::TextEditor::highlightedTextColourId), p (21));
        EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId), p (46));
        EXPECT_EQ (editor->findColour (juce::TextEditor::outlineColourId), p (62));
        EXPECT_EQ (editor->findColour (juce::TextEditor::focusedOutlineColourId), p (42));
        EXPECT_EQ (editor->findColour (juce::CaretComponent::caretColourId), p (43));
    }
}

TEST_F (PaletteApplication, WalksEveryDepthFromTheLastChildFirst)
{
    std::vector<juce::String> log;
    juce::Component root, middle;
    RecordingLabel first ("first", log), deep ("deep", log), last ("last", log);
    root.addAndMakeVisible (first);
    root.addAndMakeVisible (middle);
    root.addAndMakeVisible (last);
    middle.addAndMakeVisible (deep);

    // The walk visits children from last to first and descends into a child before moving on to
    // its earlier sibling, which gives last, deep (inside middle), then first.
    applyPaletteToTree (&root, nullptr);
    EXPECT_EQ (log, (std::vector<juce::String> { "last", "deep", "first" }));

    log.clear();
    // A null root is a no-op: no component is touched.
    applyPaletteToTree (nullptr, nullptr);
    EXPECT_TRUE (log.empty());
}

TEST_F (PaletteApplication, TextAlreadyTypedTakesTheNewTextColour)
{
    // A search typed in one theme must stay readable after switching to the other.
    juce::TextEditor editor;
    editor.setSize (200, 40);
    editor.setFont (juce::Font (30.0f, juce::Font::bold));
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    // The existing text gets its own red colour, so the test shows that recolouring reaches text
    // typed before the theme switch, not just new input.
    editor.applyColourToAllText (juce::Colours::red);
    editor.setText ("MMMM", false);

    ThemePalette::current().copyFrom (ThemePalette::blackSand());
    applyPaletteToTree (&editor, nullptr);
    // The background is set only after the palette is applied, because applying it would overwrite
    // this plain black ground.
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black); // a plain ground to count text pixels on

    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    // No red glyph pixels may remain, and more than 20 pixels must match entry 21 of the blackSand
    // palette, the text colour the editor now uses.
    EXPECT_EQ (countPixelsNear (image, juce::Colours::red), 0);
    EXPECT_GT (countPixelsNear (image, p (21)), 20);
}
