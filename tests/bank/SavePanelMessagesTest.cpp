// The open save panel shows only what its own action answers; a message from elsewhere (the
// preset bar's arrows, which its backdrop does not cover) goes to the help line instead of
// looking like a failed save.
#include "BrowserTestSupport.h"

namespace
{
class SavePanelMessages : public BrowserTest::Fixture {};

TEST_F (SavePanelMessages, OnlyThePanelsOwnRefusalsGoIntoIt)
{
    auto& b = makeShownBrowser();
    juce::StringArray helpLine;
    b.onMessage = [&] (const juce::String& text) { helpLine.add (text); };

    b.openSavePanel (true);
    ASSERT_TRUE (b.savePanel.isVisible());
    b.savePanel.nameEditor.setText ("Glue Bus", true);

    b.stepPreset (1); // only the Default is in the bank
    EXPECT_TRUE (b.savePanel.problem.isEmpty()) << b.savePanel.problem;
    EXPECT_EQ (helpLine, juce::StringArray ("Only the Default is in the bank."));
    EXPECT_TRUE (b.savePanel.isVisible());

    b.savePanel.nameEditor.setText ("a:b", true);
    b.savePanel.okButton.onClick();
    EXPECT_EQ (b.savePanel.problem, "Names cannot contain  / \\ : * ? \" < > |");
    EXPECT_EQ (helpLine.size(), 1);
}
}
