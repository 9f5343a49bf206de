#pragma once

#include "editor/BankComponents.h"
#include "editor/EditorSizing.h"

#include <functional>
#include <memory>

/** What the editor window asks of its surroundings, gathered so tests can stand in for them:
    the display it must fit, the preset bank's components and the missing-guide dialog.
    Opening files and web pages goes through the platform layer's opener, and time through
    Clock, which tests replace there. */
struct EditorServices
{
    EditorSizing::DisplayLookup findDisplayArea = EditorSizing::findDesktopDisplayArea;

    std::function<std::unique_ptr<BankBrowserBase> (PluginProcessor&)> makeBankBrowser = createBankBrowser;
    std::function<std::unique_ptr<BankBarBase> (PluginProcessor&, BankBrowserBase*)> makeBankBar = createBankBar;

    /** Shows the "File does not exist!" warning; empty means the editor's own dialog. */
    std::function<void()> showMissingFileWarning;
};
