// tools/artgen: it draws the same pixels on every run, and the committed images are what it
// draws, so the embedded art always follows the shared geometry in editor/.
#include "BinaryData.h"
#include "editor/ArtSpec.h"
#include "editor/PanelLayout.h"
#include "tools/artgen/ArtTheme.h"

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
        const auto background = juce::ImageFileFormat::loadFrom (folder.getChildFile (fileNameFor (spec)));
        ASSERT_EQ (background.getBounds(), canvas) << spec.resourceName;
        for (const auto& [name, area] : areas)
        {
            const auto marked = markedPoints (background, theme, area);
            EXPECT_TRUE (marked.empty()) << spec.resourceName << ": " << marked.size() << " printed pixels in the " << name
                                         << ", the first at " << (marked.empty() ? juce::String() : marked.front().toString());
        }
    }
}
