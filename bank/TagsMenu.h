#pragma once

#include "bank/BankTags.h"
#include "editor/InlineMenu.h"
#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The tags menu of one preset, apart from the browser: its own tags ticked first, then the
    bank's most used tags, each with how many presets carry it; and what ticking or unticking
    one does to the preset's tag list. */
namespace TagsMenu
{
    /** Tag k of the menu has id tagIdBase + k. */
    constexpr int tagIdBase = 100;
    /** "New tag..." and "More tags...": both open the description and tags panel. */
    constexpr int detailsPanelId = 1;

    struct Menu
    {
        std::vector<InlineMenu::Item> items;
        /** The listed tags in menu order: a chosen id is looked up here. */
        juce::StringArray tags;
    };

    /** presetTags null: the preset could not be read. bankTags as collectBankTags gives them. */
    Menu build (const juce::String& presetName, const juce::StringArray* presetTags, const std::vector<BankTag>& bankTags);

    /** The tag a chosen id stands for, or empty for any other id. */
    juce::String getChosenTag (const Menu& menu, int id);

    /** What ticking or unticking a tag does to a preset's tags. */
    struct Toggle
    {
        /** The preset did not carry the tag (ignoring case). */
        bool adding = false;
        /** The tag list to write. */
        juce::StringArray tags;
        /** Why nothing may be written, ready for the status line; empty when it may. */
        juce::String error;
    };

    /** Adds the tag when the list lacks it, else removes the first entry equal to it ignoring
        case (the stored spelling, whatever the menu showed). An added tag must pass the tag
        rules and keep the list within them. */
    Toggle toggle (const juce::StringArray& presetTags, const juce::String& tag);

    /** "\"warm\" added to \"Bass\"." or "... removed from ...". */
    StatusMessage describeToggle (const juce::String& tag, bool added, const juce::String& presetName);

    /** The tags could not be written to the preset, for the reason given (WriteFailures.h). */
    StatusMessage describeWriteFailure (const juce::String& presetName, const juce::String& reason);

    constexpr const char* selectPresetFirstText = "Select a preset first; TAGS edits the tags of one preset.";
    constexpr const char* unreadablePresetText = "Could not read that preset.";
}
