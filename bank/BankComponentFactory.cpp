#include "editor/BankComponents.h"

// The preset browser and the preset bar are not part of this build yet: the editor keeps their
// places empty.

std::unique_ptr<BankBrowserBase> createBankBrowser (PluginProcessor&)
{
    return nullptr;
}

std::unique_ptr<BankBarBase> createBankBar (PluginProcessor&, BankBrowserBase*)
{
    return nullptr;
}
