#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

/** A fresh folder for one platform test, under the test process's temporary HOME so that
    GIO's Trash for it is the home Trash of that HOME. */
class PlatformTestFolder
{
public:
    PlatformTestFolder()
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                           .getChildFile ("platform-test-XXXXXX").getFullPathName().toStdString();
        if (::mkdtemp (pattern.data()) == nullptr)
            std::abort();
        folder = juce::File (juce::String (pattern));
    }

    ~PlatformTestFolder() { folder.deleteRecursively(); }

    juce::File operator/ (const juce::String& relative) const { return folder.getChildFile (relative); }
    const juce::File& get() const noexcept { return folder; }

    static juce::File write (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

private:
    juce::File folder;
};
