#pragma once

// What a user sees of the editor's help bar, checked the same way wherever a test shows a
// message in it.
#include "editor/PluginEditor.h"
#include "editor/TextFitting.h"
#include "support/ComponentSearch.h"

#include <gtest/gtest.h>

namespace HelpBarChecks
{
    /** The smallest text that reads: 9 pixels in the smallest window (285 x 577), scaled with
        the panel. */
    inline float smallestReadablePx (PluginEditor& editor)
    {
        return 9.0f * (float) editor.panel.getWidth() / 285.0f;
    }

    /** The bar's text stays inside its box (no word runs past its edge), at a size that reads,
        and the bar covers none of the controls: the panel's buttons and sliders, the menu
        button and the preset bar. */
    inline void expectInsideItsBoxAndOffTheControls (PluginEditor& editor)
    {
        const auto area = editor.helpTextArea;
        const auto layout = TextFitting::layoutWrappedText (editor.helpTextShown, editor.helpShownFont, area.getWidth(),
                                                            juce::Colours::white, juce::Justification::topLeft);
        EXPECT_LE (layout.getWidth(), area.getWidth() + 0.01f) << "runs past the bar: " << editor.helpTextShown;
        EXPECT_LE (layout.getHeight(), area.getHeight() + 0.01f) << layout.getNumLines() << " lines: " << editor.helpTextShown;
        EXPECT_GE (editor.helpShownFont.getHeight(), smallestReadablePx (editor) - 0.01f);

        const auto bar = editor.getHelpBarArea();
        EXPECT_TRUE (bar.contains (area)) << "the text sits on the bar";
        EXPECT_TRUE (editor.panel.getBounds().toFloat().contains (bar)) << "the bar stays on the panel: " << bar.toString();
        for (const auto& control : ComponentSearch::findControlAreas (editor, { editor.bankBar.get() }))
            EXPECT_FALSE (bar.intersects (control.toFloat())) << "the bar " << bar.toString() << " covers a control at "
                                                               << control.toString() << ": " << editor.helpTextShown;
    }
}
