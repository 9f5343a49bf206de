#pragma once

#include "editor/ArtSpec.h"
#include "editor/FrameCache.h"

/** The frames of one embedded filmstrip, by index. A frame is decoded when it is first asked for
    (normally by a paint) and shared with every other editor through the process's frame cache;
    a missing resource has no frames, and a frame that does not decode is a null image, which
    the callers draw as nothing. Message thread only. */
class Filmstrip
{
public:
    Filmstrip() = default;
    explicit Filmstrip (const ArtSpec::ImageSpec& spec);

    int size() const noexcept { return pack.getFrameCount(); }
    bool isEmpty() const noexcept { return size() == 0; }
    int getFrameWidth() const noexcept { return pack.getFrameWidth(); }
    int getFrameHeight() const noexcept { return pack.getFrameHeight(); }

    /** Null when the index is out of range or the frame does not decode. */
    juce::Image getFrame (int index) const;

private:
    FramePack::Reader pack;
    std::shared_ptr<FrameCache> cache;
};
