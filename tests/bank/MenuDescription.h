#pragma once

#include "editor/InlineMenu.h"

#include <vector>

/** A menu as the user reads it, one line per row: "# Header", "---" for a separator, else
    "id text" with " [off]" when disabled and " [x]" when ticked. */
inline juce::StringArray describeMenu (const std::vector<InlineMenu::Item>& items)
{
    juce::StringArray lines;
    for (const auto& item : items)
    {
        if (item.isSeparator)
            lines.add ("---");
        else if (item.isHeader)
            lines.add ("# " + item.text);
        else
            lines.add (juce::String (item.id) + " " + item.text + (item.enabled ? "" : " [off]") + (item.ticked ? " [x]" : ""));
    }
    return lines;
}
