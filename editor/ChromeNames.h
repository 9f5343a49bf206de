#pragma once

/** Component names of the controls that are not parameters. Parameter controls are named by
    their parameter IDs; both kinds of name key the help texts and the host's control lookup. */
namespace ChromeNames
{
    inline constexpr const char* abSwitch = "chrome.ab";
    inline constexpr const char* abCopy = "chrome.abcopy";
    inline constexpr const char* menu = "chrome.menu";
    inline constexpr const char* preset = "chrome.preset";
    inline constexpr const char* meter = "chrome.meter";
    inline constexpr const char* theme = "chrome.theme";
    inline constexpr const char* power = "chrome.power";
}
