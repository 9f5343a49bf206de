#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>
#include <lilv/lilv.h>
// LV2's own headers, as JUCE includes them: their inline functions would warn here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/atom/util.h>
#pragma GCC diagnostic pop
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace LilvSupport
{
    /** The plug-in's URI, as its bundle describes it. */
    constexpr const char* pluginUri = "https://corvath.audio/plugins/halvessa";

    /** A parameter's property URI, as hosts store and send it: the plug-in's URI and its ID. */
    inline juce::String parameterUri (const juce::String& id) { return juce::String (pluginUri) + ":" + id; }

    /** A node lilv hands over to the caller, freed with it. */
    struct NodeDeleter { void operator() (LilvNode* n) const { lilv_node_free (n); } };
    using Node = std::unique_ptr<LilvNode, NodeDeleter>;

    /** Reads the bundle into the world and finds the plug-in in it, as a host does before it
        loads any code; nullptr if the bundle has none of that URI. The bundle's path ends in "/":
        lilv takes the folder's URI as the base of the files the bundle names. */
    const LilvPlugin* loadPlugin (LilvWorld* world, const juce::String& bundlePath, const char* pluginUri);
}

/** One instance of the built LV2, hosted through lilv the way Ardour, Qtractor and jalv host
    it: parameters travel as patch messages on the atom ports, and the test sees every message
    the plug-in sends, in the atom type it was sent in. JUCE's own LV2 host hides those. */
class LilvHost
{
public:
    /** A message the plug-in sent: a patch:Set (property, the value's atom type and the value),
        or any other object, of which only its type is kept. URIs are written out in full. */
    struct Message
    {
        juce::String objectType, property, valueType;
        double value = 0.0;
    };

    /** The state the plug-in stored: key URI to the bytes and type it gave. */
    using State = std::map<juce::String, std::pair<juce::MemoryBlock, juce::String>>;

    LilvHost (const juce::File& bundle, const char* pluginUri, double sampleRate = 48000.0, int blockSize = 512);
    ~LilvHost();

    /** Empty once the plug-in is loaded and instantiated. */
    const juce::String& getError() const noexcept { return error; }

    void activate();

    /** Queued messages go to the plug-in with the next block. */
    void queuePatchGet (const juce::String& propertyUri = {});
    void queuePatchSetFloat (const juce::String& propertyUri, float value);
    void queuePatchSetInt (const juce::String& propertyUri, int value);
    void queuePatchSetBool (const juce::String& propertyUri, bool value);

    /** Runs one block of silence and returns what the plug-in sent during it. */
    std::vector<Message> runBlock();

    /** The room the host leaves the plug-in for its messages from the next block on, in bytes
        after the output sequence's atom header (at most what the port holds, which is the
        default): hosts size it themselves, and a block's messages may not all fit. */
    void setOutputRoom (size_t bytes) noexcept;

    State saveState();
    /** The host's side of a session load or a preset load: the plug-in's own state interface. */
    bool restoreState (const State& state);

    /** The host's "enabled" control port: off bypasses the plug-in from the next block. */
    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled ? 1.0f : 0.0f; }

    /** What a host hands the plug-in's own window (LilvEditor): the loaded description, the
        instance (for instance access) and the URI map. */
    const LilvPlugin* getPlugin() const noexcept { return plugin; }
    LV2_Handle getInstanceHandle() const noexcept { return instance != nullptr ? lilv_instance_get_handle (instance) : nullptr; }
    LV2_URID_Map* getMapFeature() noexcept { return &mapFeatureData; }
    LV2_URID_Unmap* getUnmapFeature() noexcept { return &unmapFeatureData; }

    static constexpr const char* patchSetType = LV2_PATCH__Set;
    /** Tells the host the plug-in's state changed: Ardour marks its session modified. */
    static constexpr const char* stateChangedType = LV2_STATE__StateChanged;
    static constexpr const char* floatType = LV2_ATOM__Float;
    static constexpr const char* intType = LV2_ATOM__Int;
    static constexpr const char* boolType = LV2_ATOM__Bool;

private:
    LV2_URID map (const char* uri);
    juce::String unmap (LV2_URID urid) const;
    void connectPorts();
    void writeInputSequence();
    std::vector<Message> readOutputSequence();
    void queueMessage (const char* objectType, const std::function<void (LV2_Atom_Forge&)>& writeProperties);
    void queuePatchSet (const juce::String& propertyUri, const std::function<void (LV2_Atom_Forge&)>& writeValue);

    mutable std::mutex uridLock;
    std::map<std::string, LV2_URID> urids;
    std::vector<std::string> uris { "" };

    LV2_URID_Map mapFeatureData { this, [] (LV2_URID_Map_Handle h, const char* uri) { return static_cast<LilvHost*> (h)->map (uri); } };
    LV2_URID_Unmap unmapFeatureData;
    int32_t maximumBlock;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureData;
    std::vector<const LV2_Feature*> features;

    LilvWorld* world = nullptr;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    juce::String error;

    int blockSize;
    juce::AudioBuffer<float> audio;
    std::vector<uint64_t> inputAtoms, outputAtoms; // 64-bit words: atoms are 8-byte aligned
    size_t outputRoom;
    std::vector<std::vector<uint8_t>> pendingMessages;
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (LilvHost)
};
