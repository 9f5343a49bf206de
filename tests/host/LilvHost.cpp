/*
 * Hosts one LV2 plug-in instance through lilv for tests. The constructor builds the URID map and
 * unmap, the options and the feature list, then loads the bundle, instantiates the plug-in and
 * connects each port to buffers owned here. A failure at any of these steps is left in error
 * rather than thrown. Callers queue patch messages, which runBlock first forges into the input
 * atom sequence; the plug-in then runs one block of silence, and readOutputSequence turns its
 * output objects back into Message values. The URID table is shared, under uridLock, by the host's
 * own calls and the plug-in's map and unmap callbacks.
 */
#include "host/LilvHost.h"

#include <lv2/buf-size/buf-size.h>

#include <algorithm>
#include <cstring>

namespace
{
    // The bundle asks for about 9 KiB per atom port (rsz:minimumSize); room for twice that.
    constexpr size_t atomBufferBytes = 32768;
    // Channels 0 and 1 of the shared audio buffer are the main pair and 2 and 3 the sidechain
    // pair; the first two also carry the output.
    constexpr int mainChannels = 2, sidechainChannels = 2;

    using LilvSupport::Node;
}

// The plug-in is found through the world, so the returned pointer belongs to it and is valid only
// while the world lives; both nodes built here are freed on return.
const LilvPlugin* LilvSupport::loadPlugin (LilvWorld* world, const juce::String& bundlePath, const char* pluginUri)
{
    Node bundle (lilv_new_file_uri (world, nullptr, bundlePath.toRawUTF8()));
    lilv_world_load_bundle (world, bundle.get());
    Node uri (lilv_new_uri (world, pluginUri));
    return lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri.get());
}

LilvHost::LilvHost (const juce::File& bundle, const char* pluginUri, double sampleRate, int blockSizeToUse)
    : maximumBlock (blockSizeToUse), blockSize (blockSizeToUse),
      audio (mainChannels + sidechainChannels, blockSizeToUse),
      inputAtoms (atomBufferBytes / sizeof (uint64_t)), outputAtoms (atomBufferBytes / sizeof (uint64_t)),
      outputRoom (atomBufferBytes - sizeof (LV2_Atom))
{
    // The unmap callback takes the host as its handle and answers from the same table as map, with
    // null for an id that was never handed out.
    unmapFeatureData = { this, [] (LV2_URID_Unmap_Handle h, LV2_URID urid) -> const char*
    {
        auto& self = *static_cast<LilvHost*> (h);
        const std::lock_guard<std::mutex> lock (self.uridLock);
        return urid < self.uris.size() ? self.uris[urid].c_str() : nullptr;
    } };

    // The one option gives the plug-in the maximum block length as a 32-bit int pointing at
    // maximumBlock, so that member must outlive the instance; the all-zero entry ends the list.
    options = { { LV2_OPTIONS_INSTANCE, 0, map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), map (LV2_ATOM__Int), &maximumBlock },
                { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
    // Each feature points into members of this object; boundedBlockLength carries no data and only
    // promises that no block exceeds maximumBlock.
    featureData = { { LV2_URID__map, &mapFeatureData },
                    { LV2_URID__unmap, &unmapFeatureData },
                    { LV2_OPTIONS__options, options.data() },
                    { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
    for (auto& f : featureData)
        features.push_back (&f);
    // LV2 reads the feature array up to a null pointer, so the null must end the list.
    features.push_back (nullptr);

    world = lilv_world_new();
    const auto path = bundle.getFullPathName() + "/";
    plugin = LilvSupport::loadPlugin (world, path, pluginUri);
    // On either failure error is set and the constructor returns early with instance null; the
    // destructor still frees the world.
    if (plugin == nullptr)
    {
        error = "no " + juce::String (pluginUri) + " in " + path;
        return;
    }

    instance = lilv_plugin_instantiate (plugin, sampleRate, features.data());
    if (instance == nullptr)
    {
        error = "the plug-in refused to instantiate";
        return;
    }
    audio.clear();
    // Ports are connected only once the instance exists; a missing port symbol sets error, but the
    // remaining ports are still connected.
    connectPorts();
}

LilvHost::~LilvHost()
{
    // The instance is freed before the world that holds its plug-in description.
    if (instance != nullptr)
        lilv_instance_free (instance);
    lilv_world_free (world);
}

LV2_URID LilvHost::map (const char* uri)
{
    const std::lock_guard<std::mutex> lock (uridLock);
    // emplace leaves a known URI untouched and returns its id; a new URI gets the current table
    // size, so uris[id] is its string. Since uris starts with one entry, the first URI mapped gets
    // 1 and the next gets 2, and id 0 never names a mapped URI.
    const auto [it, added] = urids.emplace (uri, (LV2_URID) uris.size());
    if (added)
        uris.push_back (uri);
    return it->second;
}

juce::String LilvHost::unmap (LV2_URID urid) const
{
    const std::lock_guard<std::mutex> lock (uridLock);
    // Ids outside the table give an empty string rather than failing.
    return urid < uris.size() ? juce::String (uris[urid]) : juce::String();
}

void LilvHost::connectPorts()
{
    // Ports are looked up by symbol rather than by index, so the order of ports in the bundle does
    // not matter here.
    const auto connect = [this] (const char* symbol, void* data)
    {
        Node symbolNode (lilv_new_string (world, symbol));
        if (const auto* port = lilv_plugin_get_port_by_symbol (plugin, symbolNode.get()))
            lilv_instance_connect_port (instance, lilv_port_get_index (plugin, port), data);
        else
            error = "no port " + juce::String (symbol);
    };

    for (int i = 0; i < mainChannels + sidechainChannels; ++i)
        connect (("audio_in_" + std::to_string (i + 1)).c_str(), audio.getWritePointer (i));
    // Outputs 1 and 2 share the buffers of inputs 1 and 2, so the plug-in is run in place.
    for (int i = 0; i < mainChannels; ++i)
        connect (("audio_out_" + std::to_string (i + 1)).c_str(), audio.getWritePointer (i)); // in place, as hosts may
    // The atom ports get the 8-byte-aligned word buffers; the control ports get float members that
    // the plug-in reads or writes during run.
    connect ("in", inputAtoms.data());
    connect ("out", outputAtoms.data());
    connect ("latency", &latency);
    connect ("freeWheeling", &freeWheeling);
    connect ("enabled", &enabled);
}

void LilvHost::activate()
{
    lilv_instance_activate (instance);
}

void LilvHost::queueMessage (const char* objectType, const std::function<void (LV2_Atom_Forge&)>& writeProperties)
{
    // Each message is forged into its own 256-byte buffer, which is then trimmed to the atom's
    // real size.
    std::vector<uint8_t> buffer (256);
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &mapFeatureData);
    lv2_atom_forge_set_buffer (&forge, buffer.data(), buffer.size());
    LV2_Atom_Forge_Frame frame;
    // Object id 0 makes this a blank object; its type URI is mapped to a URID.
    lv2_atom_forge_object (&forge, &frame, 0, map (objectType));
    writeProperties (forge);
    lv2_atom_forge_pop (&forge, &frame);
    // The buffer starts with the object atom, so its total size (header plus body) is exactly what
    // was written.
    buffer.resize (lv2_atom_total_size (reinterpret_cast<const LV2_Atom*> (buffer.data())));
    pendingMessages.push_back (std::move (buffer));
}

void LilvHost::queuePatchGet (const juce::String& propertyUri)
{
    queueMessage (LV2_PATCH__Get, [&] (LV2_Atom_Forge& forge)
    {
        // With no property URI the Get carries no property at all.
        if (propertyUri.isEmpty())
            return;
        lv2_atom_forge_key (&forge, map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, map (propertyUri.toRawUTF8()));
    });
}

void LilvHost::queuePatchSet (const juce::String& propertyUri, const std::function<void (LV2_Atom_Forge&)>& writeValue)
{
    queueMessage (LV2_PATCH__Set, [&] (LV2_Atom_Forge& forge)
    {
        // A Set holds the property as a URID, followed by the value that the caller's callback
        // writes.
        lv2_atom_forge_key (&forge, map (LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, map (propertyUri.toRawUTF8()));
        lv2_atom_forge_key (&forge, map (LV2_PATCH__value));
        writeValue (forge);
    });
}

void LilvHost::queuePatchSetFloat (const juce::String& propertyUri, float value)
{
    queuePatchSet (propertyUri, [value] (LV2_Atom_Forge& f) { lv2_atom_forge_float (&f, value); });
}

void LilvHost::queuePatchSetInt (const juce::String& propertyUri, int value)
{
    queuePatchSet (propertyUri, [value] (LV2_Atom_Forge& f) { lv2_atom_forge_int (&f, value); });
}

void LilvHost::queuePatchSetBool (const juce::String& propertyUri, bool value)
{
    queuePatchSet (propertyUri, [value] (LV2_Atom_Forge& f) { lv2_atom_forge_bool (&f, value); });
}

void LilvHost::writeInputSequence()
{
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &mapFeatureData);
    // The input sequence is rebuilt from empty for each block, over the whole port buffer.
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (inputAtoms.data()), atomBufferBytes);
    LV2_Atom_Forge_Frame frame;
    // Unit 0 gives a sequence whose event times are in frames.
    lv2_atom_forge_sequence_head (&forge, &frame, 0);
    for (const auto& message : pendingMessages)
    {
        // Every queued message is stamped at frame 0, in queue order.
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_write (&forge, message.data(), (uint32_t) message.size());
    }
    lv2_atom_forge_pop (&forge, &frame);
    // The queue is cleared after writing, so each message reaches the plug-in in one block only.
    pendingMessages.clear();
}

std::vector<LilvHost::Message> LilvHost::runBlock()
{
    writeInputSequence();
    // The plug-in writes into the output port up to the size the host leaves in its header.
    auto* output = reinterpret_cast<LV2_Atom_Sequence*> (outputAtoms.data());
    // Before each run the output header is reset to a Chunk whose size is the room offered, and
    // the plug-in overwrites it with the sequence it writes. By default the room is 32768 - 8 =
    // 32760 bytes.
    output->atom.type = map (LV2_ATOM__Chunk);
    output->atom.size = (uint32_t) outputRoom;
    // Clearing makes the block run on silence; afterwards channels 0 and 1 hold what the plug-in
    // wrote.
    audio.clear();
    lilv_instance_run (instance, (uint32_t) blockSize);
    return readOutputSequence();
}

void LilvHost::setOutputRoom (size_t bytes) noexcept
{
    // The room is clamped to the port's capacity after its header: asking for 100000 bytes gives
    // 32760.
    outputRoom = std::min (bytes, atomBufferBytes - sizeof (LV2_Atom));
}

std::vector<LilvHost::Message> LilvHost::readOutputSequence()
{
    std::vector<Message> messages;
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*> (outputAtoms.data());
    // The loop stops at the size the plug-in wrote into the header, not at the room that was
    // offered.
    for (auto* event = lv2_atom_sequence_begin (&sequence->body);
         ! lv2_atom_sequence_is_end (&sequence->body, sequence->atom.size, event);
         event = lv2_atom_sequence_next (event))
    {
        const auto& body = event->body;
        // Only object events become messages; any other event is skipped.
        if (body.type != map (LV2_ATOM__Object))
            continue;

        const auto* object = reinterpret_cast<const LV2_Atom_Object*> (&body);
        Message message;
        message.objectType = unmap (object->body.otype);
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        // Either pointer stays null when the object lacks that key, so a non-patch object yields a
        // Message with only objectType filled.
        lv2_atom_object_get (object, map (LV2_PATCH__property), &property, map (LV2_PATCH__value), &value, 0);
        if (property != nullptr && property->type == map (LV2_ATOM__URID))
            message.property = unmap (reinterpret_cast<const LV2_Atom_URID*> (property)->body);
        if (value != nullptr)
        {
            // valueType is kept for any value, but value is filled only for float, int and bool (a
            // bool gives 1.0 or 0.0); for any other type it stays 0.0.
            message.valueType = unmap (value->type);
            if (message.valueType == floatType)
                message.value = reinterpret_cast<const LV2_Atom_Float*> (value)->body;
            else if (message.valueType == intType)
                message.value = reinterpret_cast<const LV2_Atom_Int*> (value)->body;
            else if (message.valueType == boolType)
                message.value = reinterpret_cast<const LV2_Atom_Bool*> (value)->body != 0 ? 1.0 : 0.0;
        }
        messages.push_back (message);
    }
    return messages;
}

LilvHost::State LilvHost::saveState()
{
    State state;
    // Without a state interface an empty state is returned.
    const auto* interface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    if (interface == nullptr)
        return state;

    // The store callback cannot capture, so the host and the target map travel together as its
    // handle.
    struct Saving { LilvHost& host; State& state; } saving { *this, state };
    interface->save (lilv_instance_get_handle (instance),
                     [] (LV2_State_Handle h, uint32_t key, const void* value, size_t size, uint32_t type, uint32_t) -> LV2_State_Status
                     {
                         auto& s = *static_cast<Saving*> (h);
                         // Keys and types are stored as URIs; a key stored twice keeps its last
                         // value.
                         s.state[s.host.unmap (key)] = { juce::MemoryBlock (value, size), s.host.unmap (type) };
                         return LV2_STATE_SUCCESS;
                     },
                     &saving, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data());
    return state;
}

bool LilvHost::restoreState (const State& state)
{
    const auto* interface = static_cast<const LV2_State_Interface*> (lilv_instance_get_extension_data (instance, LV2_STATE__interface));
    if (interface == nullptr)
        return false;

    // Type URIs are mapped up front, one per entry in the map's order, because the retrieve
    // callback returns ids and pointers into state, which must stay alive for the whole call.
    struct Restoring { LilvHost& host; const State& state; std::vector<uint32_t> typeUrids; } restoring { *this, state, {} };
    for (const auto& entry : state)
        restoring.typeUrids.push_back (map (entry.second.second.toRawUTF8()));

    const auto status = interface->restore (
        lilv_instance_get_handle (instance),
        [] (LV2_State_Handle h, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) -> const void*
        {
            auto& r = *static_cast<Restoring*> (h);
            // A key that the state lacks returns null. For a found key, its position in the
            // ordered map indexes typeUrids, which were mapped in that same order.
            const auto it = r.state.find (r.host.unmap (key));
            if (it == r.state.end())
                return nullptr;
            *size = it->second.first.getSize();
            *type = r.typeUrids[(size_t) std::distance (r.state.begin(), it)];
            *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
            return it->second.first.getData();
        },
        &restoring, 0, features.data());
    // Returns false when there is no interface or the restore does not report success.
    return status == LV2_STATE_SUCCESS;
}
