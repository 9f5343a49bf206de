#pragma once

#include "bank/BankPanel.h"
#include "bank/EdgeButtonLAF.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The inline confirmation panel of the bank's operations: a question or warning over OK and
    CANCEL. OK (and Return) run onAction, CANCEL (and Escape) onCancel. While it is open the
    browser does not close on an outside click. Message thread. */
class WarningInlinePanel : public BankPanel
{
public:
    WarningInlinePanel();
    ~WarningInlinePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Where the message is drawn. */
    juce::Rectangle<int> getMessageArea() const;

    static constexpr float designWidth = 576.0f;
    static constexpr int maxMessageLines = 4;

    EdgeButtonLAF buttonLaf;
    juce::TextButton okButton { "OK" }, cancelButton { "CANCEL" };
    /** What OK and Return run; the action may replace or clear it while it runs. */
    std::function<void()> onAction;
    /** What CANCEL and Escape run; when empty they only hide the panel. */
    std::function<void()> onCancel;
    juce::String message;

private:
    int px (float units) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningInlinePanel)
};
