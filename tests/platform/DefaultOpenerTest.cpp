/*
 * Tests Platform's checks on file paths and web addresses before they are passed on as URIs, and
 * checks that opening something passes a URI on only after it is accepted. FakeLauncher replaces
 * the launcher for its lifetime, so the opening test records URIs instead of launching anything.
 */
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "platform/DefaultOpener.h"

#include <gio/gio.h>
#include <sys/stat.h>

namespace
{
using namespace TestHelpers;

/** Records what would have been launched; nothing reaches the desktop. */
class FakeLauncher
{
public:
    // The lambda captures this, so the FakeLauncher must outlive every call that opens something.
    // Returning true makes each launch count as successful. The destructor puts back an empty
    // launcher.
    FakeLauncher()  { Platform::setUriLauncher ([this] (const juce::String& uri) { launched.add (uri); return true; }); }
    ~FakeLauncher() { Platform::setUriLauncher ({}); }
    juce::StringArray launched;
};

TEST (DefaultOpener, FilesAndFoldersBecomeEscapedFileUris)
{
    ScratchFolder folder;
    // The file name holds spaces, a hash and shell syntax. The expected ending shows spaces
    // becoming %20 and the hash becoming %23, while $ and the parentheses stay as they are.
    const auto guide = writeBytes (folder / "User Guide $(touch pwned) #1.pdf", "%PDF");
    const auto uri = Platform::makeOpenableFileUri (guide);
    EXPECT_TRUE (uri.startsWith ("file:///")) << uri;
    EXPECT_FALSE (uri.containsAnyOf (" #")) << uri;
    EXPECT_TRUE (uri.endsWith ("User%20Guide%20$(touch%20pwned)%20%231.pdf")) << uri;

    // It names exactly that file again: a URI, never a command line.
    GFile* back = g_file_new_for_uri (uri.toRawUTF8());
    // GIO decodes the URI back into a local path, which must match the original full path
    // character for character.
    char* path = g_file_get_path (back);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (path)), guide.getFullPathName());
    g_free (path);
    g_object_unref (back);

    EXPECT_TRUE (Platform::makeOpenableFileUri (folder.get()).startsWith ("file:///"));
}

TEST (DefaultOpener, RefusesMissingRelativeAndExecutableTargets)
{
    ScratchFolder folder;
    const auto script = writeBytes (folder / "run.sh", "#!/bin/sh\n");
    ::chmod (script.getFullPathName().toRawUTF8(), 0755);

    // An executable file, a missing file and an empty File each give an empty string instead of a
    // URI.
    EXPECT_EQ (Platform::makeOpenableFileUri (script), "") << "an executable is never handed over";
    EXPECT_EQ (Platform::makeOpenableFileUri (folder / "missing.pdf"), "");
    EXPECT_EQ (Platform::makeOpenableFileUri ({}), "");
}

TEST (DefaultOpener, WebAddressesMustBeHttpWithAHost)
{
    EXPECT_EQ (Platform::makeOpenableWebUri ("https://corvath.audio/guide?x=1"), "https://corvath.audio/guide?x=1");
    // The scheme is matched without regard to case, and an accepted address comes back unchanged.
    EXPECT_EQ (Platform::makeOpenableWebUri ("HTTP://corvath.audio"), "HTTP://corvath.audio");
    // The rejected inputs cover other schemes, an empty or missing host, whitespace or a newline
    // in the host, a leading dash, no scheme at all, an empty string and a userinfo part with no
    // host.
    for (auto* bad : { "file:///etc/passwd", "javascript:alert(1)", "https://", "https:///path", "https://a b",
                       "https://a\nb", "-https://x", "corvath.audio", "", "smb://host/share", "https://@host" })
        EXPECT_EQ (Platform::makeOpenableWebUri (bad), "") << bad;
}

TEST (DefaultOpener, OpeningHandsTheUriToTheLauncherOnlyWhenAccepted)
{
    ScratchFolder folder;
    const auto pdf = writeBytes (folder / "guide.pdf", "%PDF");
    FakeLauncher launcher;

    EXPECT_TRUE (Platform::openFileOrFolder (pdf));
    EXPECT_TRUE (Platform::openWebAddress ("https://corvath.audio"));
    EXPECT_FALSE (Platform::openWebAddress ("file:///etc/passwd"));
    EXPECT_FALSE (Platform::openFileOrFolder (folder / "missing.pdf"));

    // Only the two accepted targets reach the launcher, in the order they were opened. The refused
    // ones never call it.
    ASSERT_EQ (launcher.launched.size(), 2);
    EXPECT_EQ (launcher.launched[0], Platform::makeOpenableFileUri (pdf));
    EXPECT_EQ (launcher.launched[1], "https://corvath.audio");
}
}
