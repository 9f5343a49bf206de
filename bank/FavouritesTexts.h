#pragma once

#include "core/storage/StatusMessage.h"

#include <juce_core/juce_core.h>

/** What the status line says when something is dropped on the Favorites or the Search row of
    the folder list. */
namespace FavouritesTexts
{
    constexpr const char* folderCannotBeFavourite = "Folders cannot be favorites. Star the presets inside it instead.";
    constexpr const char* searchIsNotAPlace = "Search is a view, not a place. Drop it on a folder, or on Favorites to star it.";

    inline StatusMessage quoted (const juce::String& name) { return StatusMessage::ofQuotedName (name); }

    /** The dropped preset is no longer on disk (or is no preset of the bank). */
    inline StatusMessage describeGone (const juce::String& name)
    {
        return quoted (name) + " is gone (deleted or moved outside Halvessa). It was not starred.";
    }

    inline StatusMessage describeAlreadyFavourite (const juce::String& name)
    {
        return quoted (name) + " is already a favorite. Click its star to remove it.";
    }

    inline StatusMessage describeNowFavourite (const juce::String& name)
    {
        return quoted (name) + " is now a favorite; the file did not move.";
    }
}
