#pragma once

#include "bank/BrowserListBox.h"

#include <functional>

/** The folder list: a BrowserListBox that presets and folders dragged from the browser's own
    lists can be dropped on. It only reports the row under the pointer and hands the drop on;
    what a drop means is the browser's business. Message thread. */
class CatListBox : public BrowserListBox,
                   public juce::DragAndDropTarget
{
public:
    explicit CatListBox (const juce::String& name) : BrowserListBox (name) {}

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override;
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    /** The description names a preset file or, with folderDragPrefix, a folder. */
    static bool isBankDragDescription (const juce::var& description);

    /** Folder rows are dragged with this before the folder's full path. */
    static constexpr const char* folderDragPrefix = "HalvessaFOLDER:";

    std::function<void (const juce::String& description, int row)> onDrop;
    std::function<void (int row)> onDragHover;

    /** Only drags that start in these components are accepted (the browser's two lists). */
    juce::Array<juce::Component::SafePointer<juce::Component>> acceptedSources;

private:
    void reportHover (int row);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatListBox)
};
