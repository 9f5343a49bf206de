#include "bank/BankDragSource.h"

#include "bank/BankEntryCheck.h"
#include "bank/CatListBox.h"
#include "core/ParameterIds.h"

BankDragSource BankDragSource::parse (const juce::String& description, const juce::File& root)
{
    BankDragSource source;

    juce::String path;
    auto kind = Kind::refused;
    if (description.startsWith (CatListBox::folderDragPrefix))
    {
        kind = Kind::folder;
        path = description.substring ((int) std::strlen (CatListBox::folderDragPrefix));
    }
    else if (description.endsWith (ProductInfo::presetExtension))
    {
        kind = Kind::preset;
        path = description;
    }

    // A "~name" text counts as absolute to juce::File, whose isAChildOf never returns on it.
    if (kind == Kind::refused || root == juce::File() || ! BankEntryCheck::isRootedPath (path))
        return source;

    const juce::File file (path);
    if (! BankEntryCheck::liesBelow (file, root) || ! BankEntryCheck::isReachedWithoutLinks (file, root)
        || BankEntryCheck::getKind (file) == BankEntryCheck::Kind::link)
        return source;

    source.kind = kind;
    source.file = file;
    // Asked of the entry's own bytes: juce::File would look for other ones when a name is not UTF-8.
    source.exists = BankEntryCheck::getKind (file) == (kind == Kind::preset ? BankEntryCheck::Kind::presetFile
                                                                            : BankEntryCheck::Kind::folder);
    return source;
}
