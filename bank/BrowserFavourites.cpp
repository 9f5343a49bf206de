#include "bank/VXBankBrowser.h"

#include "bank/BankDragSource.h"
#include "bank/FavouritesTexts.h"
#include "core/storage/BankFolder.h"
#include "core/storage/Favourites.h"

// Drops on the folder list: on Favorites a preset is starred where it lies, on Search nothing
// happens but an explanation.

void VXBankBrowser::handleFolderListDrop (const juce::String& description, int row)
{
    const auto source = BankDragSource::parse (description, storage::getBankRoot());
    const bool isFolder = description.startsWith (CatListBox::folderDragPrefix);

    if (row == favouritesRow)
    {
        if (isFolder)
        {
            setStatus (FavouritesTexts::folderCannotBeFavourite);
            return;
        }
        starDroppedPreset (description, source);
        return;
    }

    if (row == searchRow)
    {
        setStatus (FavouritesTexts::searchIsNotAPlace);
        return;
    }

    // Any other row, or none: a move into that folder, which answers a row outside the
    // folders itself.
    if (isFolder)
        moveFolder (description.fromFirstOccurrenceOf (CatListBox::folderDragPrefix, false, false), row - firstFolderRow);
    else
        movePreset (description, row - firstFolderRow);
}

bool VXBankBrowser::setStar (const juce::File& preset, bool starred)
{
    StatusMessage error;
    storage::setFavourite (preset, starred, error);
    if (error.isNotEmpty())
    {
        setStatus (error);
        return false;
    }

    reloadFavourites();
    // The Favorites and Search views list by star: rebuilt once the click is done with them.
    if (view != folderView)
        refreshViewSoon();
    folderList.repaint();
    return true;
}

void VXBankBrowser::starDroppedPreset (const juce::String& description, const BankDragSource& source)
{
    const auto name = juce::File (description).getFileNameWithoutExtension();

    // Only a preset file inside the bank is starred; anything else is reported as gone.
    if (source.kind != BankDragSource::Kind::preset || ! source.exists)
    {
        setStatus (FavouritesTexts::describeGone (name));
        ownChanges.noteRemovedFile (description);
        rescan();
        return;
    }

    const auto relative = storage::getBankRelativePath (source.file);
    if (relative.isNotEmpty() && storage::loadFavourites().contains (relative))
    {
        setStatus (FavouritesTexts::describeAlreadyFavourite (name));
        return;
    }

    if (! setStar (source.file, true))
        return;

    presetList.repaint();
    setStatus (FavouritesTexts::describeNowFavourite (name));
}
