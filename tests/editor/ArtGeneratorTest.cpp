// tools/artgen: it draws the same pixels on every run, and the committed images are what it
// draws, so the embedded art always follows the shared geometry in editor/. The frame packs the
// editor reads frame by frame hold exactly the bands of the strips artgen draws.
#include "BinaryData.h"
#include "editor/ArtSpec.h"
#include "editor/EmbeddedImages.h"
#include "editor/Filmstrip.h"
#include "editor/PanelLayout.h"
#include "tools/artgen/ArtTheme.h"
#include "ArtCompare.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
    constexpr int generatorTimeoutMs = 120000;

    juce::File runGenerator (const juce::File& folder, bool wholeStrips = false)
    {
        juce::ChildProcess process;
        juce::StringArray command { HALVESSA_ARTGEN };
        if (wholeStrips)
            command.add ("--whole-strips");
        command.add (folder.getFullPathName());
        if (! process.start (command) || ! process.waitForProcessToFinish (generatorTimeoutMs) || process.getExitCode() != 0)
            return {};
        return folder;
    }

    bool isFramePack (const ArtSpec::ImageSpec& spec) { return spec.storage == ArtSpec::Storage::framePack; }

    juce::Image decodeFile (const juce::File& file, const ArtSpec::ImageSpec& spec)
    {
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            return {};
        return ArtCompare::decodeAsEmbedded (bytes.getData(), bytes.getSize(), isFramePack (spec));
    }

    juce::File scratchFolder (const juce::String& name)
    {
        // The test process's home is a temporary folder of its own, removed at exit.
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("artgen").getChildFile (name);
    }

    /** Where a background shows something other than the bare plate (its top-to-bottom shading,
        the light from the upper left and the grain): the points of the area that do. */
    std::vector<juce::Point<int>> markedPoints (const juce::Image& background, const ArtTheme& theme, juce::Rectangle<int> area)
    {
        constexpr int plateTolerance = 24; // grain and the upper-left light stay well inside; printed text does not
        std::vector<juce::Point<int>> marked;
        const juce::Image::BitmapData pixels (background, juce::Image::BitmapData::readOnly);
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            const auto plate = theme.panelTop.interpolatedWith (theme.panelBottom, (float) y / (float) background.getHeight());
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = pixels.getPixelColour (x, y);
                if (std::abs (c.getRed() - plate.getRed()) > plateTolerance || std::abs (c.getGreen() - plate.getGreen()) > plateTolerance
                    || std::abs (c.getBlue() - plate.getBlue()) > plateTolerance)
                    marked.push_back ({ x, y });
            }
        }
        return marked;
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
        expected.add (EmbeddedImages::fileNameFor (spec));
    written.sort (false);
    expected.sort (false);
    EXPECT_EQ (written, expected);

    for (const auto& spec : ArtSpec::allImages)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (spec.resourceName, size);
        ASSERT_NE (data, nullptr) << spec.resourceName;
        const auto embedded = ArtCompare::decodeAsEmbedded (data, (size_t) size, isFramePack (spec));
        const auto drawn = decodeFile (folder.getChildFile (EmbeddedImages::fileNameFor (spec)), spec);
        EXPECT_TRUE (ArtCompare::identical (embedded, drawn)) << spec.resourceName << ": run tools/regenerate-art.sh";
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
        const auto name = EmbeddedImages::fileNameFor (spec);
        const auto a = decodeFile (first.getChildFile (name), spec);
        const auto b = decodeFile (second.getChildFile (name), spec);
        ASSERT_TRUE (a.isValid()) << name;
        EXPECT_TRUE (ArtCompare::identical (a, b)) << name;
    }
}

// What the editor draws from a packed strip, frame by frame, is what it drew when it decoded the
// whole strip and cut it: the same premultiplied bytes.
TEST (ArtGenerator, PackedFramesAreTheBandsOfTheWholeStrip)
{
    const auto folder = runGenerator (scratchFolder ("whole"), true);
    ASSERT_TRUE (folder.isDirectory());
    for (const auto& spec : ArtSpec::allImages)
    {
        if (! isFramePack (spec))
            continue;
        const auto strip = juce::ImageFileFormat::loadFrom (folder.getChildFile (EmbeddedImages::fileNameFor (spec)).withFileExtension ("strip.png"));
        const auto bands = EmbeddedImages::cutFrames (strip, spec.frameCount);
        const Filmstrip frames (spec);
        ASSERT_EQ (bands.size(), spec.frameCount) << spec.resourceName;
        ASSERT_EQ (frames.size(), spec.frameCount) << spec.resourceName;
        for (int index : { 0, 1, spec.frameCount / 2, spec.frameCount - 1 })
            EXPECT_TRUE (ArtCompare::identical (frames.getFrame (index), bands[index].createCopy()))
                << spec.resourceName << " frame " << index;
    }
}

// The help bar covers the bottom strip of the panel, so the artwork prints nothing there (no
// legend, no maker's name); and no legend runs into the bevelled sides, where it would look cut.
TEST (ArtGenerator, BackgroundsLeaveTheHelpStripAndThePanelSidesBare)
{
    const auto folder = runGenerator (scratchFolder ("backgrounds"));
    ASSERT_TRUE (folder.isDirectory());

    constexpr int bevelPx = 2, sideMarginPx = 4; // legends keep at least this far inside the bevel
    const auto& strip = PanelLayout::helpStrip;
    const auto helpStrip = juce::Rectangle<float> (strip.x, strip.y, strip.w, strip.h).getSmallestIntegerContainer();
    const auto canvas = juce::Rectangle<int> ((int) PanelLayout::canvasWidth, (int) PanelLayout::canvasHeight);
    const auto inside = canvas.reduced (bevelPx);
    const std::pair<const char*, juce::Rectangle<int>> areas[] { { "help strip", helpStrip },
                                                                  { "left side", inside.withWidth (sideMarginPx) },
                                                                  { "right side", inside.withLeft (inside.getRight() - sideMarginPx) } };

    for (const auto& [spec, theme] : { std::pair (ArtSpec::backgroundLight, ArtTheme::light()), std::pair (ArtSpec::backgroundDark, ArtTheme::dark()) })
    {
        const auto background = juce::ImageFileFormat::loadFrom (folder.getChildFile (EmbeddedImages::fileNameFor (spec)));
        ASSERT_EQ (background.getBounds(), canvas) << spec.resourceName;
        for (const auto& [name, area] : areas)
        {
            const auto marked = markedPoints (background, theme, area);
            EXPECT_TRUE (marked.empty()) << spec.resourceName << ": " << marked.size() << " printed pixels in the " << name
                                         << ", the first at " << (marked.empty() ? juce::String() : marked.front().toString());
        }
    }
}
