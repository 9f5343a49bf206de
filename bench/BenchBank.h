#pragma once

// The bank the bank benchmarks share (header only: every bench/*.cpp is its own executable):
// 10 000 presets in 500 folders, each with a description, two tags and a Ratio value.

#include "core/ParameterIds.h"
#include "core/storage/AtomicFileWriter.h"
#include "core/storage/PresetFile.h"

namespace BenchBank
{
    constexpr int presetCount = 10000;
    constexpr int folderCount = 500;
    constexpr int ratioSteps = 7;

    inline juce::File presetFile (const juce::File& root, int i)
    {
        return root.getChildFile ("Folder " + juce::String (i % folderCount))
                   .getChildFile ("Preset " + juce::String (i) + ".HalvessaPreset");
    }

    /** Writes the bank below root (real files, warm in the page cache afterwards). */
    inline void write (const juce::File& root)
    {
        const juce::StringArray words { "warm", "bus", "glue", "punch", "air", "dark", "vocal", "drums", "smooth", "bright" };
        for (int i = 0; i < presetCount; ++i)
        {
            PresetSnapshot snapshot;
            snapshot.description = "gentle " + words[i % words.size()] + " for " + words[(i / 3) % words.size()] + " stems";
            snapshot.tags = { words[i % words.size()], words[(i + 4) % words.size()] };
            snapshot.values[ParameterIds::ratio] = (float) (i % ratioSteps);
            const auto bytes = storage::encodePresetContainer (*storage::makePresetDocument (snapshot, nullptr, 0));
            const auto file = presetFile (root, i);
            file.getParentDirectory().createDirectory();
            file.replaceWithData (bytes.getData(), bytes.getSize());
        }
    }
}
