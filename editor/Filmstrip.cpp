#include "editor/Filmstrip.h"

#include "BinaryData.h"

Filmstrip::Filmstrip (const ArtSpec::ImageSpec& spec)
{
    // Only packed strips decode frame by frame; the callers hold the others whole.
    jassert (spec.storage == ArtSpec::Storage::framePack);
    int sizeBytes = 0;
    const auto* data = BinaryData::getNamedResource (spec.resourceName, sizeBytes);
    if (data == nullptr || sizeBytes <= 0 || spec.storage != ArtSpec::Storage::framePack)
        return;

    pack = FramePack::Reader (data, (size_t) sizeBytes);
    if (pack.getFrameCount() > 0)
        cache = FrameCache::getShared();
}

juce::Image Filmstrip::getFrame (int index) const
{
    return cache != nullptr ? cache->getFrame (pack, index) : juce::Image();
}
