#pragma once

#include <juce_core/juce_core.h>

/** What a drag from the browser's lists carries: the full path of a preset, or of a folder
    behind CatListBox::folderDragPrefix. A drop handler reads it only through parse, and acts on
    the file only when it is accepted and still exists. Pure apart from the file-system queries
    (link and existence tests). */
struct BankDragSource
{
    enum class Kind { refused, preset, folder };

    Kind kind = Kind::refused;
    juce::File file;
    /** The preset file or the folder is still there (it may have gone since the drag began). */
    bool exists = false;

    bool isAccepted() const noexcept { return kind != Kind::refused; }

    /** Accepts a description only when its path is absolute, free of "." and ".." parts, lies
        below root (a folder other than root itself), and reaches there through no symbolic
        link: anything else would let a drag name a place outside the bank. A relative path is
        refused before it becomes a juce::File, which would resolve it against the working
        folder. */
    static BankDragSource parse (const juce::String& description, const juce::File& root);
};
