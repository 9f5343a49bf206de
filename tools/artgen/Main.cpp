// artgen: draws every embedded image of the editor and writes them as PNG files.
//
//   halvessa_artgen <images folder> [<docs folder>]
//
// With a docs folder it also writes, per theme, a contact sheet and the composed panel at full
// and at half size.
// The output depends on nothing but this program: no clock, and texture from fixed seeds.
#include "ArtSet.h"
#include "Evidence.h"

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
}

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: halvessa_artgen <images folder> [<docs folder>]\n";
        return 2;
    }

    const juce::File imagesFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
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
        const auto file = imagesFolder.getChildFile (ArtSet::fileNameFor (item.spec));
        if (! writePng (image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
        images[item.spec.resourceName] = image;
    }

    if (argc >= 3)
    {
        const juce::File docsFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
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
