#pragma once

#include "bank/BankPanel.h"
#include "bank/EdgeButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** The browser's one editing panel: SAVE and SAVE AS, RENAME, RENAME FOLDER, NEW FOLDER and the
    description and tags editor each configure it and install their confirm action on okButton.
    It shows a name, a description and a tags field with their counters, a padlock when the name
    is fixed, a note above the buttons and the hover hint of the field under the mouse. The
    browser only shows, hides and places it; while it is open the browser neither scans the bank
    nor closes on an outside click. Message thread. */
class SavePanel : public BankPanel
{
public:
    SavePanel();
    ~SavePanel() override;

    /** "remaining" characters of the description (200 minus its trimmed length), in the
        warning colour below 0. */
    void updateDescriptionCount();
    /** "n / 12" tags, in the warning colour above 12. */
    void updateTagsCount();

    /** Shows or hides the description and tags rows (labels, editors, counters). */
    void setDetailsRowsVisible (bool shouldBeVisible);

    /** The name field's text colour, or its default when the colour is empty. */
    void setNameColour (std::optional<juce::Colour> colour);

    /** Shows why the panel's action was refused or failed, in the panel itself: the status
        strip lies under the panel and its backdrop. It stays until a field is edited or the
        panel closes; a newer one replaces it. */
    void showProblem (const juce::String& text);
    void clearProblem();

    /** The note area as paint draws it: one line, or two when the note is too wide for one. */
    juce::Rectangle<int> getNoteArea() const;
    /** Where a problem is drawn instead of the hint and the note: from below the tags field
        down to the note's last line, above the buttons. */
    juce::Rectangle<int> getProblemArea() const;
    /** The hint area between the tags field and the note; empty when under 10 units. */
    juce::Rectangle<int> getHintArea() const;
    bool isPadlockShown() const;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr float designWidth = 480.0f;

    //==============================================================================
    EdgeButtonLAF buttonLaf;
    juce::Label nameLabel { {}, "NAME" }, descriptionLabel { {}, "DESCRIPTION" }, tagsLabel { {}, "TAGS (comma separated)" };
    juce::TextEditor nameEditor, descriptionEditor, tagsEditor;
    juce::TextButton okButton { "OK" }, cancelButton { "CANCEL" };
    /** One line above the buttons; empty for SAVE and SAVE AS. */
    juce::String note;
    /** Right end of the name row, where the padlock is drawn. */
    juce::Rectangle<int> lockArea;
    juce::Label descriptionCount, tagsCount;
    /** Hover hint of the field under the mouse, kept by the browser. */
    juce::String hint;
    /** The refusal or failure of the last confirm; empty when none is shown. */
    juce::String problem;


private:
    /** A design length in pixels at the current width. */
    int px (float units) const;
    float unit() const;
    /** The note as far as its two lines could ever show it: it may name a folder nested deep. */
    juce::String getShownNote() const;
    void drawPadlock (juce::Graphics&) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePanel)
};
