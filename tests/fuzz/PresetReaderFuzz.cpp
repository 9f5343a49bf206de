// libFuzzer target for the preset file reader: any bytes on disk as a preset file. Besides the
// sanitizers' own findings it checks what the reader promises: a refused file leaves the
// snapshot as it was, an accepted one holds only finite values and clean tags, the nesting
// guard never reports less than the parser builds, and what is read writes back the same.
#include "core/ParameterIds.h"
#include "core/storage/PresetFile.h"
#include "core/storage/XmlNestingDepth.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace
{
    const juce::File& getScratchFolder()
    {
        static const juce::File folder = []
        {
            // Memory-backed where possible: every accepted input is written back with an fsync.
            const juce::File shm ("/dev/shm");
            const auto base = shm.isDirectory() ? shm : juce::File::getSpecialLocation (juce::File::tempDirectory);
            auto pattern = base.getChildFile ("halvessa-fuzz-XXXXXX").getFullPathName().toStdString();
            if (::mkdtemp (pattern.data()) == nullptr)
                std::abort();
            return juce::File (juce::String (pattern));
        }();
        return folder;
    }

    int treeDepth (const juce::XmlElement& element)
    {
        int deepest = 0;
        for (auto* child : element.getChildIterator())
            if (! child->isTextElement())
                deepest = juce::jmax (deepest, treeDepth (*child));
        return deepest + 1;
    }

    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "broken promise: %s\n", what);
            std::abort();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = getScratchFolder().getChildFile ("Fuzz.HalvessaPreset");
    if (! file.replaceWithData (data, size) && size > 0)
        return 0;

    PresetSnapshot snapshot;
    snapshot.name = "untouched";
    snapshot.values["sentinel"] = 1.0f;

    const auto depth = storage::getMaxXmlNestingDepth (data, size);
    if (! storage::readPresetFile (file, snapshot))
    {
        check (snapshot.name == "untouched" && snapshot.values.size() == 1, "a refused file changed the snapshot");
        return 0;
    }

    check (depth <= storage::XmlNesting::maxDepth, "a file beyond the nesting limit was read");
    check (snapshot.name == "Fuzz", "the name comes from the file name");
    for (const auto& [id, value] : snapshot.values)
        check (id.isNotEmpty() && std::isfinite (value), "values are finite and named");
    for (const auto& tag : snapshot.tags)
        check (tag.isNotEmpty() && tag == tag.trim() && ! tag.containsChar (','), "tags are trimmed words");

    // The guard is an upper bound of what the parser built.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (data, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max())))
        check (treeDepth (*xml) <= depth, "the parser nested deeper than the guard said");

    // What was read writes back and reads again with the same values.
    const auto copy = getScratchFolder().getChildFile ("Copy.HalvessaPreset");
    check (storage::writePresetFile (copy, snapshot, nullptr), "a read snapshot writes back");
    PresetSnapshot again;
    check (storage::readPresetFile (copy, again), "a written file reads back");
    check (again.values == snapshot.values, "values survive a write and a read");
    return 0;
}
