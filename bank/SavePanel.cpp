/*
 * Lays out, styles and paints the browser's editing panel. Every length is a design unit scaled by
 * width / 480, so resized and paint agree on positions at any size. resized stacks name,
 * description and tags top to bottom, gives the description whatever height is left, and pins the
 * buttons to the bottom. The note, hint and problem areas are derived from the tags field and the
 * note's own width on each call, so they follow the last layout. paint draws the frame and
 * padlock, then either the problem alone or the note and the hover hint.
 */
#include "bank/SavePanel.h"

#include "bank/BankColours.h"
#include "core/storage/TextRules.h"
#include "editor/TextFitting.h"

// Lengths are designed at a panel width of 480 pixels and scale with the width.

namespace
{
    constexpr float margin = 12, marginY = 10;
    constexpr float labelRow = 14, fieldRow = 22, rowGap = 6;
    constexpr float lockWidth = 26, counterWidth = 56;
    constexpr float minDescriptionHeight = 52;
    constexpr float buttonHeight = 24, buttonWidth = 90, buttonGap = 8;
    constexpr float labelFont = 10, fieldFont = 14, noteFont = 12, hintFont = 10;
    constexpr float noteFromBottom = 52, noteHeight = 16, noteSecondLine = 15;
    constexpr float hintGapAbove = 4, hintGapBelow = 2, hintRow = 12, minHintHeight = 10;
    /** A problem is drawn a little larger than a hint and in as many lines as fit. */
    constexpr float problemFont = 12, problemRow = 14;
    /** Rows the description field leaves free for the hover hint above the note. */
    constexpr int reservedHintRows = 2;
    // The narrowest horizontal squeeze drawFittedText may apply to the hint and the problem;
    // cutToBox gets the same value for the problem.
    constexpr float hintMinScale = 0.85f;
    constexpr float corner = 6, outlineInset = 1.25f, outlineWidth = 2.5f;
    constexpr float lockBodyWidth = 13, lockBodyHeight = 9, lockBodyCorner = 1.5f, shackleRadius = 4, shackleStroke = 1.6f;
    // Alpha of the padlock, applied to the label colour.
    constexpr juce::uint8 lockAlpha = 230;

    // Shared styling of the three fields.
    void styleField (juce::TextEditor& editor)
    {
        using namespace BankColours;
        editor.setColour (juce::TextEditor::backgroundColourId, get (fieldOutsideBrowser));
        editor.setColour (juce::TextEditor::outlineColourId, get (outline));
        editor.setColour (juce::TextEditor::focusedOutlineColourId, get (accent));
        editor.setColour (juce::CaretComponent::caretColourId, get (caret));
        // Escape and Return reach the browser, which closes or confirms the panel.
        editor.setEscapeAndReturnKeysConsumed (false);
    }
}

SavePanel::SavePanel()
{
    using namespace BankColours;

    for (auto* label : { &nameLabel, &descriptionLabel, &tagsLabel })
        label->setColour (juce::Label::textColourId, get (labelText));

    for (auto* editor : { &nameEditor, &descriptionEditor, &tagsEditor })
        styleField (*editor);
    // Multi-line with word wrap, so a long description wraps instead of scrolling sideways.
    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);
    // Focusing the name selects it all, so typing replaces the suggested name.
    nameEditor.setSelectAllWhenFocused (true);

    for (auto* counter : { &descriptionCount, &tagsCount })
    {
        counter->setJustificationType (juce::Justification::centredRight);
        // The counters ignore the mouse, so clicks and hovers over them reach the panel beneath.
        counter->setInterceptsMouseClicks (false, false);
    }

    for (auto* button : { &okButton, &cancelButton })
        button->setLookAndFeel (&buttonLaf);
    okButton.setColour (juce::TextButton::buttonColourId, get (caret));
    cancelButton.setColour (juce::TextButton::buttonColourId, get (labelText));
    for (auto* button : { &okButton, &cancelButton })
        button->setColour (juce::TextButton::textColourOffId, get (mainText));

    for (auto* child : std::initializer_list<juce::Component*> { &nameLabel, &descriptionLabel, &tagsLabel, &descriptionCount,
                                                                  &tagsCount, &nameEditor, &descriptionEditor, &tagsEditor,
                                                                  &okButton, &cancelButton })
        addAndMakeVisible (child);

    // Fills the counters at once: the full description allowance and "0 / max" tags for empty
    // fields.
    updateDescriptionCount();
    updateTagsCount();
}

SavePanel::~SavePanel()
{
    // Detaches buttonLaf before the members are destroyed, since JUCE expects every component to
    // release a LookAndFeel before it is deleted.
    for (auto* button : { &okButton, &cancelButton })
        button->setLookAndFeel (nullptr);
}

float SavePanel::unit() const
{
    // At width 240 the unit is 0.5, so px (margin) is 6.
    return (float) getWidth() / designWidth;
}

int SavePanel::px (float units) const
{
    return juce::roundToInt (units * unit());
}

void SavePanel::updateDescriptionCount()
{
    // Counts the trimmed text, so "  abc  " uses 3 characters; a negative remainder is shown as it
    // is, in the accent colour.
    const auto remaining = storage::TextLimits::maxDescriptionCharacters - descriptionEditor.getText().trim().length();
    descriptionCount.setText (juce::String (remaining), juce::dontSendNotification);
    descriptionCount.setColour (juce::Label::textColourId,
                                BankColours::get (remaining >= 0 ? BankColours::labelText : BankColours::accent));
}

void SavePanel::updateTagsCount()
{
    // Counts the tags as storage::splitTags splits the field's text.
    const auto n = storage::splitTags (tagsEditor.getText()).size();
    tagsCount.setText (juce::String (n) + " / " + juce::String (storage::TextLimits::maxTags), juce::dontSendNotification);
    tagsCount.setColour (juce::Label::textColourId,
                         BankColours::get (n <= storage::TextLimits::maxTags ? BankColours::labelText : BankColours::accent));
}

void SavePanel::setDetailsRowsVisible (bool shouldBeVisible)
{
    for (auto* c : std::initializer_list<juce::Component*> { &descriptionLabel, &descriptionEditor, &descriptionCount,
                                                              &tagsLabel, &tagsEditor, &tagsCount })
        c->setVisible (shouldBeVisible);
}

void SavePanel::setNameColour (std::optional<juce::Colour> colour)
{
    // Without a colour the name falls back to the look-and-feel's text colour.
    if (colour.has_value())
        nameEditor.setColour (juce::TextEditor::textColourId, *colour);
    else
        nameEditor.removeColour (juce::TextEditor::textColourId);
    // Setting textColourId only affects text typed afterwards; this recolours what is already in
    // the field.
    nameEditor.applyColourToAllText (nameEditor.findColour (juce::TextEditor::textColourId));
}

void SavePanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    // innerWidth is clamped at 0, so a panel narrower than two margins gives empty rows, not
    // negative widths.
    const auto x = px (margin), innerWidth = juce::jmax (0, w - 2 * x);
    auto y = px (marginY);

    nameLabel.setBounds (x, y, innerWidth, px (labelRow));
    y += px (labelRow);
    juce::Rectangle<int> nameRow (x, y, innerWidth, px (fieldRow));
    // The lock cell is always cut from the name row, so the name field stays the same width
    // whether or not the padlock shows.
    lockArea = nameRow.removeFromRight (px (lockWidth));
    nameEditor.setBounds (nameRow);
    y += px (fieldRow) + px (rowGap);

    juce::Rectangle<int> descriptionRow (x, y, innerWidth, px (labelRow));
    descriptionCount.setBounds (descriptionRow.removeFromRight (px (counterWidth)));
    descriptionLabel.setBounds (descriptionRow);
    y += px (labelRow);

    // Height needed under the description: gap, tags label, tags field, hint gap, two hint rows
    // and the gap above the note; 6 + 14 + 22 + 4 + 24 + 2 = 72 at unit 1.
    const auto belowDescription = px (rowGap) + px (labelRow) + px (fieldRow)
                                + px (hintGapAbove) + reservedHintRows * px (hintRow) + px (hintGapBelow);
    // At unit 1 and height 400, y is 66 here, so left = 400 - 52 - 72 - 66 = 210.
    const auto left = h - px (noteFromBottom) - belowDescription - y;
    // The description gets left but at least 52 units, and never reaches past the bottom; at
    // height 200, left is 10, so it takes 52 and the hint rows below are squeezed instead.
    const auto descriptionHeight = juce::jmin (juce::jmax (px (minDescriptionHeight), left), juce::jmax (0, h - y));
    descriptionEditor.setBounds (x, y, innerWidth, descriptionHeight);
    y += descriptionHeight + px (rowGap);

    juce::Rectangle<int> tagsRow (x, y, innerWidth, px (labelRow));
    tagsCount.setBounds (tagsRow.removeFromRight (px (counterWidth)));
    tagsLabel.setBounds (tagsRow);
    y += px (labelRow);
    tagsEditor.setBounds (x, y, innerWidth, px (fieldRow));

    // CANCEL sits at the right edge and OK to its left, both on the bottom margin.
    const auto buttonY = h - px (marginY) - px (buttonHeight);
    cancelButton.setBounds (x + innerWidth - px (buttonWidth), buttonY, px (buttonWidth), px (buttonHeight));
    okButton.setBounds (cancelButton.getX() - px (buttonGap) - px (buttonWidth), buttonY, px (buttonWidth), px (buttonHeight));

    // Fonts are rebuilt here because they scale with the width; applyFontToAllText resizes text
    // already in the fields.
    const juce::Font smallFont (labelFont * unit());
    for (auto* label : { &nameLabel, &descriptionLabel, &tagsLabel, &descriptionCount, &tagsCount })
        label->setFont (smallFont);
    const juce::Font fieldFontAtSize (fieldFont * unit());
    for (auto* editor : { &nameEditor, &descriptionEditor, &tagsEditor })
    {
        editor->setFont (fieldFontAtSize);
        editor->applyFontToAllText (fieldFontAtSize);
    }
}

juce::Rectangle<int> SavePanel::getNoteArea() const
{
    // One line whose top is 52 units above the bottom and which is 16 units high.
    juce::Rectangle<int> area (px (margin), getHeight() - px (noteFromBottom), juce::jmax (0, getWidth() - 2 * px (margin)), px (noteHeight));
    // Measured with the note as it is shown, cut to two lines; when wider than the area, the top
    // moves up 15 units and the bottom stays, giving 31 units at unit 1.
    if (juce::Font (noteFont * unit()).getStringWidthFloat (getShownNote()) > (float) area.getWidth())
        area = area.withTop (area.getY() - px (noteSecondLine));
    return area;
}

juce::String SavePanel::getShownNote() const
{
    // The two-line box the note may fill: the inner width by 16 + 15 units.
    const juce::Rectangle<float> twoLines { (float) juce::jmax (0, getWidth() - 2 * px (margin)),
                                            (float) (px (noteHeight) + px (noteSecondLine)) };
    return TextFitting::cutToBox (note, juce::Font (noteFont * unit()), twoLines, 0.0f);
}

void SavePanel::showProblem (const juce::String& text)
{
    // Always repaints, so a new problem replaces the old one at once.
    problem = text;
    repaint();
}

void SavePanel::clearProblem()
{
    // Skips the repaint when no problem is shown, since fields call this on every edit.
    if (problem.isEmpty())
        return;
    problem.clear();
    repaint();
}

juce::Rectangle<int> SavePanel::getProblemArea() const
{
    const auto top = tagsEditor.getBottom() + px (hintGapAbove);
    // The bottom of a one-line note: at unit 1, height - 52 + 16 = height - 36, so the problem
    // covers both the hint and the note.
    const auto bottom = getHeight() - px (noteFromBottom) + px (noteHeight);
    return { px (margin), top, juce::jmax (0, getWidth() - 2 * px (margin)), juce::jmax (0, bottom - top) };
}

juce::Rectangle<int> SavePanel::getHintArea() const
{
    const auto noteArea = getNoteArea();
    const auto top = tagsEditor.getBottom() + px (hintGapAbove);
    // Runs from below the tags field to just above the note; a two-line note therefore shortens
    // the hint by a line.
    const juce::Rectangle<int> area (px (margin), top, noteArea.getWidth(), noteArea.getY() - px (hintGapBelow) - top);
    // Below 10 units the hint is dropped altogether rather than drawn clipped.
    return area.getHeight() < px (minHintHeight) ? juce::Rectangle<int>() : area;
}

bool SavePanel::isPadlockShown() const
{
    // lockArea is empty until the first resized, so no padlock is drawn before a layout.
    return (nameEditor.isReadOnly() || ! nameEditor.isEnabled()) && ! lockArea.isEmpty();
}

void SavePanel::paint (juce::Graphics& g)
{
    // Colours are refreshed on each paint, so theme changes show at the next repaint.
    BankColours::refresh();
    using namespace BankColours;
    const auto u = unit();
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (get (panelGround));
    g.fillRoundedRectangle (bounds, corner * u);
    g.setColour (get (mainText));
    // Inset by half the stroke width (1.25 of 2.5 units), so the whole outline stays inside the
    // bounds.
    g.drawRoundedRectangle (bounds.reduced (outlineInset * u), corner * u, outlineWidth * u);

    if (isPadlockShown())
        drawPadlock (g);

    if (problem.isNotEmpty())
    {
        // In place of the note and the hint: it answers the click on OK, just below it.
        const auto area = getProblemArea();
        g.setColour (get (accent));
        // As many lines as whole rows fit, at least one; a 60-pixel area at unit 1 gives 60 / 14 =
        // 4 lines.
        const auto lines = juce::jmax (1, area.getHeight() / juce::jmax (1, px (problemRow)));
        const juce::Font font (problemFont * u);
        g.setFont (font);
        // Cut to the box first, then anchored bottom-left so the last line sits just above the
        // buttons, next to the OK it answers.
        g.drawFittedText (TextFitting::cutToBox (problem, font, area.toFloat(), hintMinScale), area, juce::Justification::bottomLeft,
                          lines, hintMinScale);
        // Nothing else is drawn while a problem is shown.
        return;
    }

    const auto noteArea = getNoteArea();
    g.setColour (get (labelText));
    g.setFont (juce::Font (noteFont * u));
    const auto shownNote = getShownNote();
    // A two-line area wraps the note over two lines; a one-line area draws it with an ellipsis
    // when it is too long.
    if (noteArea.getHeight() > px (noteHeight))
        g.drawFittedText (shownNote, noteArea, juce::Justification::centredLeft, 2);
    else
        g.drawText (shownNote, noteArea, juce::Justification::centredLeft, true);

    if (const auto hintArea = getHintArea(); ! hintArea.isEmpty() && hint.isNotEmpty())
    {
        g.setFont (juce::Font (hintFont * u));
        // 24 pixels of hint area at unit 1 give 24 / 12 = 2 lines.
        const auto lines = juce::jmax (1, hintArea.getHeight() / juce::jmax (1, px (hintRow)));
        g.drawFittedText (hint, hintArea, juce::Justification::topLeft, lines, hintMinScale);
    }
}

void SavePanel::drawPadlock (juce::Graphics& g) const
{
    const auto u = unit();
    const auto centre = lockArea.toFloat().getCentre();
    // Body and shackle are centred as one shape 9 + 4 = 13 units tall, so the body's top lies 2.5
    // units below the cell's centre.
    const auto totalHeight = (lockBodyHeight + shackleRadius) * u;
    const juce::Rectangle<float> body (centre.x - lockBodyWidth * u / 2, centre.y - totalHeight / 2 + shackleRadius * u,
                                       lockBodyWidth * u, lockBodyHeight * u);

    g.setColour (BankColours::get (BankColours::labelText).withAlpha (lockAlpha));
    g.fillRoundedRectangle (body, lockBodyCorner * u);

    juce::Path shackle;
    // JUCE measures arc angles clockwise from 12 o'clock, so -halfPi to halfPi is the upper half
    // circle, centred on the body's top edge.
    shackle.addCentredArc (centre.x, body.getY(), shackleRadius * u, shackleRadius * u, 0.0f,
                           -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, true);
    g.strokePath (shackle, juce::PathStrokeType (shackleStroke * u));
}
