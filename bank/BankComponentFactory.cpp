/*
 * Builds the bank browser and bar as their VX types; the bar receives the browser cast to
 * VXBankBrowser, so a browser of any other type reaches it as null.
 */
#include "editor/BankComponents.h"

#include "bank/VXBankBar.h"
#include "bank/VXBankBrowser.h"

std::unique_ptr<BankBrowserBase> createBankBrowser (PluginProcessor& processor)
{
    return std::make_unique<VXBankBrowser> (processor);
}

std::unique_ptr<BankBarBase> createBankBar (PluginProcessor& processor, BankBrowserBase* browser)
{
    return std::make_unique<VXBankBar> (processor, dynamic_cast<VXBankBrowser*> (browser));
}
