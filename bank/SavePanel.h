#pragma once

#include "bank/BankPanel.h"

/** The panel that SAVE AS, rename, new folder and the details editor open over the browser. */
class SavePanel : public BankPanel
{
public:
    SavePanel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePanel)
};
