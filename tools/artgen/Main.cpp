// artgen: draws every embedded image of the editor and writes it as the build embeds it: a PNG
// file, or for the long filmstrips a frame pack (editor/FramePack.h) of one PNG per frame.
//
//   halvessa_artgen [--whole-strips] <images folder> [<docs folder>]
//
// With a docs folder it also writes, per theme, a contact sheet and the composed panel at full
// and at half size. --whole-strips also writes every packed strip whole, as "<name>.strip.png",
// for comparing the packs' frames with the strip they were cut from.
// The output depends on nothing but this program: no clock, and texture from fixed seeds.
#include "ArtSet.h"
#include "Evidence.h"
#include "editor/EmbeddedImages.h"
#include "editor/FramePack.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }

    bool writeAsEmbedded (const ArtSpec::ImageSpec& spec, const juce::Image& image, const juce::File& file)
    {
        if (spec.storage == ArtSpec::Storage::png)
            return writePng (image, file);
        const auto pack = FramePack::pack (image, spec.frameCount);
        return pack.getSize() > 0 && file.replaceWithData (pack.getData(), pack.getSize());
    }
}

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    const auto wholeStrips = args.contains ("--whole-strips");
    args.removeString ("--whole-strips");
    if (args.isEmpty())
    {
        std::cerr << "usage: halvessa_artgen [--whole-strips] <images folder> [<docs folder>]\n";
        return 2;
    }

    const juce::File imagesFolder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    if (! imagesFolder.createDirectory())
    {
        std::cerr << "cannot create " << imagesFolder.getFullPathName() << "\n";
        return 1;
    }

    const auto items = ArtSet::all();
    Evidence::ImageMap images;
    for (const auto& item : items)
    {
        const auto image = item.paint();
        if (image.getWidth() != item.spec.width || image.getHeight() != item.spec.height())
        {
            std::cerr << item.spec.resourceName << ": drawn at the wrong size\n";
            return 1;
        }
        const auto file = imagesFolder.getChildFile (EmbeddedImages::fileNameFor (item.spec));
        const auto wholeFile = file.withFileExtension ("strip.png");
        if (! writeAsEmbedded (item.spec, image, file)
            || (wholeStrips && item.spec.storage == ArtSpec::Storage::framePack && ! writePng (image, wholeFile)))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        images[item.spec.resourceName] = image;
    }

    if (args.size() >= 2)
    {
        const juce::File docsFolder = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]);
        docsFolder.createDirectory();
        for (const auto light : { true, false })
        {
            const juce::String theme = light ? "light" : "dark";
            const auto panel = Evidence::panelComposite (light, images);
            // The smallest window the editor allows shows the panel at half size.
            const auto halfPanel = panel.rescaled (panel.getWidth() / 2, panel.getHeight() / 2, juce::Graphics::highResamplingQuality);
            if (! writePng (Evidence::contactSheet (light, items, images), docsFolder.getChildFile ("contact-sheet-" + theme + ".png"))
                || ! writePng (panel, docsFolder.getChildFile ("panel-" + theme + ".png"))
                || ! writePng (halfPanel, docsFolder.getChildFile ("panel-" + theme + "-half.png")))
            {
                std::cerr << "cannot write into " << docsFolder.getFullPathName() << "\n";
                return 1;
            }
        }
    }
    return 0;
}
