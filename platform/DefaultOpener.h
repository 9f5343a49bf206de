#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Opens a document, a folder or a web address with the desktop's default application, through
    GIO's default-handler launch. No shell is involved (JUCE's own calls pass the name through
    /bin/sh, where "$( )" in a file name runs a command), and nothing is ever executed as a
    program: an executable file is refused rather than run. */
namespace Platform
{
    /** What actually hands a URI to the desktop. Tests install a fake so nothing appears. */
    using UriLauncher = std::function<bool (const juce::String& uri)>;

    /** Installs a launcher (an empty one restores GIO's). Message thread, tests only. */
    void setUriLauncher (UriLauncher launcher);

    /** The file:// URI of an existing file or folder with an absolute path; empty for anything
        else, and for a regular file with an execute bit. */
    juce::String makeOpenableFileUri (const juce::File& fileOrFolder);

    /** The address itself when it is an http or https address with a host and no white space
        or control characters; else empty. */
    juce::String makeOpenableWebUri (const juce::String& address);

    /** Open with the default handler; false when the input is refused or the launch fails. */
    bool openFileOrFolder (const juce::File& fileOrFolder);
    bool openWebAddress (const juce::String& address);
}
