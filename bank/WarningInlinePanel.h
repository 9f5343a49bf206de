#pragma once

#include "bank/BankPanel.h"

/** The inline confirmation panel of the bank's operations. */
class WarningInlinePanel : public BankPanel
{
public:
    WarningInlinePanel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WarningInlinePanel)
};
