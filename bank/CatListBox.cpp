/*
 * Accepts drops only from the components in acceptedSources whose description names a preset file
 * or a folder. While such a drag is over the list, it reports the row under the pointer through
 * onDragHover, and reports -1 when the drag leaves or lands so the highlight clears. On a drop it
 * hands the description text and the row to onDrop. Both callbacks may be empty.
 */
#include "bank/CatListBox.h"

#include "core/ParameterIds.h"

bool CatListBox::isBankDragDescription (const juce::var& description)
{
    if (! description.isString())
        return false;

    const auto text = description.toString();
    // A preset is recognised by its file extension at the end of the text. A folder row's
    // description is folderDragPrefix followed by the folder's path.
    return text.endsWith (ProductInfo::presetExtension) || text.startsWith (folderDragPrefix);
}

bool CatListBox::isInterestedInDragSource (const SourceDetails& details)
{
    // A drag from another window, or from another instance's browser, carries a path this
    // browser never listed: only its own lists may drop here.
    bool fromOwnList = false;
    for (auto& source : acceptedSources)
        if (source != nullptr && details.sourceComponent.get() == source.getComponent())
            fromOwnList = true;

    return fromOwnList && isBankDragDescription (details.description);
}

void CatListBox::itemDragEnter (const SourceDetails& details)
{
    reportHover (getRowAtListPosition (details.localPosition));
}

void CatListBox::itemDragMove (const SourceDetails& details)
{
    reportHover (getRowAtListPosition (details.localPosition));
}

void CatListBox::itemDragExit (const SourceDetails&)
{
    reportHover (-1);
}

void CatListBox::itemDropped (const SourceDetails& details)
{
    const auto row = getRowAtListPosition (details.localPosition);
    // The drop ends the drag, so the hover row is cleared here, before onDrop runs.
    reportHover (-1);
    if (onDrop)
        onDrop (details.description.toString(), row);
}

void CatListBox::reportHover (int row)
{
    if (onDragHover)
        onDragHover (row);
}
