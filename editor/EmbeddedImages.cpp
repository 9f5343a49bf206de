#include "editor/EmbeddedImages.h"

#include "BinaryData.h"

#include <future>
#include <map>

namespace EmbeddedImages
{
namespace
{
    /** Decodes started by prefetch and not yet taken by load, by resource data. Freed with the
        framework's other singletons, after any worker still running has finished. */
    class PendingDecodes : public juce::DeletedAtShutdown
    {
    public:
        ~PendingDecodes() override { clearSingletonInstance(); }

        std::map<const void*, std::shared_future<juce::Image>> decodes;

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (PendingDecodes)
    };

    JUCE_IMPLEMENT_SINGLETON (PendingDecodes)

    /** A PNG resource's bytes; null for a frame pack or a missing resource. */
    const char* pngData (const ArtSpec::ImageSpec& spec, int& size)
    {
        jassert (spec.storage == ArtSpec::Storage::png);
        if (spec.storage != ArtSpec::Storage::png)
            return nullptr;
        const auto* data = BinaryData::getNamedResource (spec.resourceName, size);
        return size > 0 ? data : nullptr;
    }

    // The key juce::ImageCache::getFromMemory files an image under.
    juce::int64 cacheKey (const void* data) { return (juce::int64) (juce::pointer_sized_int) data; }
}

    juce::Image load (const ArtSpec::ImageSpec& spec)
    {
        int size = 0;
        const auto* data = pngData (spec, size);
        if (data == nullptr)
            return {};

        if (auto* pending = PendingDecodes::getInstanceWithoutCreating())
        {
            if (const auto found = pending->decodes.find (data); found != pending->decodes.end())
            {
                const auto image = found->second.get();
                pending->decodes.erase (found);
                if (image.isValid() && ! juce::ImageCache::getFromHashCode (cacheKey (data)).isValid())
                    juce::ImageCache::addImageToCache (image, cacheKey (data));
            }
        }
        return juce::ImageCache::getFromMemory (data, size);
    }

    void prefetch (const ArtSpec::ImageSpec& spec)
    {
        int size = 0;
        const auto* data = pngData (spec, size);
        if (data == nullptr || juce::ImageCache::getFromHashCode (cacheKey (data)).isValid())
            return;

        auto& decodes = PendingDecodes::getInstance()->decodes;
        if (decodes.count (data) == 0)
            decodes[data] = std::async (std::launch::async, [data, size]
            {
                // Worker thread: the embedded bytes live as long as the program, and a software
                // image may be made on any thread.
                return juce::ImageFileFormat::loadFrom (data, (size_t) size);
            }).share();
    }

    juce::String fileNameFor (const ArtSpec::ImageSpec& spec)
    {
        const juce::String name (spec.resourceName);
        const auto underscore = name.lastIndexOfChar ('_');
        return underscore < 0 ? name : name.substring (0, underscore) + "." + name.substring (underscore + 1);
    }

    juce::Array<juce::Image> cutFrames (const juce::Image& strip, int frameCount)
    {
        juce::Array<juce::Image> frames;
        if (! strip.isValid() || frameCount <= 0)
            return frames;

        const auto bandHeight = strip.getHeight() / frameCount;
        if (bandHeight <= 0)
            return frames;

        for (int i = 0; i < frameCount; ++i)
        {
            const auto top = (int) ((juce::int64) i * strip.getHeight() / frameCount);
            frames.add (strip.getClippedImage ({ 0, top, strip.getWidth(), bandHeight }));
        }
        return frames;
    }
}
