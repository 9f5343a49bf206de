// tools/artgen: it draws the same pixels on every run, and the committed images are what it
// draws, so the embedded art always follows the shared geometry in editor/.
#include "BinaryData.h"
#include "editor/ArtSpec.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
    constexpr int generatorTimeoutMs = 120000;

    juce::File runGenerator (const juce::File& folder)
    {
        juce::ChildProcess process;
        const juce::StringArray command { HALVESSA_ARTGEN, folder.getFullPathName() };
        if (! process.start (command) || ! process.waitForProcessToFinish (generatorTimeoutMs) || process.getExitCode() != 0)
            return {};
        return folder;
    }

    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return false;
        const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (pa.getPixelColour (x, y) != pb.getPixelColour (x, y))
                    return false;
        return true;
    }

    juce::String fileNameFor (const ArtSpec::ImageSpec& spec)
    {
        return juce::String (spec.resourceName).dropLastCharacters (4) + ".png";
    }

    juce::File scratchFolder (const juce::String& name)
    {
        // The test process's home is a temporary folder of its own, removed at exit.
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("artgen").getChildFile (name);
    }
}

TEST (ArtGenerator, WritesExactlyTheCommittedImages)
{
    const auto folder = runGenerator (scratchFolder ("committed"));
    ASSERT_TRUE (folder.isDirectory());

    juce::StringArray written, expected;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        written.add (file.getFileName());
    for (const auto& spec : ArtSpec::allImages)
        expected.add (fileNameFor (spec));
    written.sort (false);
    expected.sort (false);
    EXPECT_EQ (written, expected);

    for (const auto& spec : ArtSpec::allImages)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (spec.resourceName, size);
        ASSERT_NE (data, nullptr) << spec.resourceName;
        const auto embedded = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        const auto drawn = juce::ImageFileFormat::loadFrom (folder.getChildFile (fileNameFor (spec)));
        EXPECT_TRUE (samePixels (embedded, drawn)) << spec.resourceName << ": run tools/regenerate-art.sh";
    }
}

TEST (ArtGenerator, DrawsTheSamePixelsOnEveryRun)
{
    const auto first = runGenerator (scratchFolder ("first"));
    const auto second = runGenerator (scratchFolder ("second"));
    ASSERT_TRUE (first.isDirectory());
    ASSERT_TRUE (second.isDirectory());
    for (const auto& spec : ArtSpec::allImages)
    {
        const auto name = fileNameFor (spec);
        const auto a = juce::ImageFileFormat::loadFrom (first.getChildFile (name));
        const auto b = juce::ImageFileFormat::loadFrom (second.getChildFile (name));
        ASSERT_TRUE (a.isValid()) << name;
        EXPECT_TRUE (samePixels (a, b)) << name;
    }
}
