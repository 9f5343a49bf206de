#include "bank/BankDragSource.h"

#include "bank/CatListBox.h"
#include "core/ParameterIds.h"

namespace
{
    bool hasDotParts (const juce::String& path)
    {
        for (const auto& part : juce::StringArray::fromTokens (path, juce::File::getSeparatorString(), {}))
            if (part == "." || part == "..")
                return true;
        return false;
    }

    /** True when file, or a folder between root and file, is a symbolic link. */
    bool passesThroughLink (const juce::File& file, const juce::File& root)
    {
        for (auto f = file; f != root && f != f.getParentDirectory(); f = f.getParentDirectory())
            if (f.isSymbolicLink())
                return true;
        return false;
    }
}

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

    if (kind == Kind::refused || root == juce::File() || ! juce::File::isAbsolutePath (path) || hasDotParts (path))
        return source;

    const juce::File file (path);
    if (! file.isAChildOf (root) || passesThroughLink (file, root))
        return source;

    source.kind = kind;
    source.file = file;
    source.exists = kind == Kind::preset ? file.existsAsFile() : file.isDirectory();
    return source;
}
