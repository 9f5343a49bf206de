// What an LV2 host shows of the built bundle before it loads any code: read with lilv, the
// library hosts use to read LV2 descriptions (JUCE carries a copy of it for its own LV2 hosting).
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>
#include <lilv/lilv.h>

#include <memory>

namespace
{
    constexpr const char* pluginUri = "https://corvath.audio/plugins/halvessa";
    constexpr const char* presetClassUri = "http://lv2plug.in/ns/ext/presets#Preset";
    constexpr const char* compressorClassUri = LILV_NS_LV2 "CompressorPlugin";
    /** Where Debian's lv2-dev puts LV2's own class tree, which hosts load with the plug-ins. */
    constexpr const char* coreBundlePaths[] = { "/usr/lib/lv2/core.lv2/", "/usr/lib/x86_64-linux-gnu/lv2/core.lv2/",
                                                "/usr/local/lib/lv2/core.lv2/" };

    struct WorldDeleter { void operator() (LilvWorld* w) const { lilv_world_free (w); } };
    struct NodeDeleter { void operator() (LilvNode* n) const { lilv_node_free (n); } };
    struct NodesDeleter { void operator() (LilvNodes* n) const { lilv_nodes_free (n); } };
    using Node = std::unique_ptr<LilvNode, NodeDeleter>;
    using Nodes = std::unique_ptr<LilvNodes, NodesDeleter>;

    juce::String text (const LilvNode* node) { return node != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (node)) : juce::String(); }
}

class BuiltLv2Description : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto bundlePath = juce::File (HALVESSA_LV2_FOLDER).getChildFile ("Halvessa.lv2").getFullPathName() + "/";
        Node bundle (lilv_new_file_uri (world.get(), nullptr, bundlePath.toRawUTF8()));
        lilv_world_load_bundle (world.get(), bundle.get());
        Node uri (lilv_new_uri (world.get(), pluginUri));
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), uri.get());
        ASSERT_NE (plugin, nullptr) << "no " << pluginUri << " in " << bundlePath;
    }

    std::unique_ptr<LilvWorld, WorldDeleter> world { lilv_world_new() };
    const LilvPlugin* plugin = nullptr;
};

TEST_F (BuiltLv2Description, NamesTheMakerWithoutAMailLinkToALocalFile)
{
    EXPECT_EQ (text (Node (lilv_plugin_get_author_name (plugin)).get()), "Corvath");
    EXPECT_EQ (text (Node (lilv_plugin_get_author_homepage (plugin)).get()), "https://corvath.audio");
    // An empty mailbox "<>" is a relative link that resolves to the description file itself.
    const Node mail (lilv_plugin_get_author_email (plugin));
    if (mail != nullptr)
        EXPECT_TRUE (text (mail.get()).startsWith ("mailto:")) << text (mail.get());
}

TEST_F (BuiltLv2Description, ListsNoPresetWithoutAName)
{
    Node presetClass (lilv_new_uri (world.get(), presetClassUri));
    Node label (lilv_new_uri (world.get(), LILV_NS_RDFS "label"));
    Nodes presets (lilv_plugin_get_related (plugin, presetClass.get()));
    LILV_FOREACH (nodes, i, presets.get())
    {
        const auto* preset = lilv_nodes_get (presets.get(), i);
        lilv_world_load_resource (world.get(), preset);
        Nodes labels (lilv_world_find_nodes (world.get(), preset, label.get(), nullptr));
        const auto* first = labels != nullptr ? lilv_nodes_get_first (labels.get()) : nullptr;
        EXPECT_TRUE (text (first).trim().isNotEmpty()) << "preset " << text (preset);
    }
}

TEST_F (BuiltLv2Description, IsFiledAmongTheCompressors)
{
    Node rdfType (lilv_new_uri (world.get(), LILV_NS_RDF "type"));
    Nodes types (lilv_plugin_get_value (plugin, rdfType.get()));
    juce::StringArray typeUris;
    LILV_FOREACH (nodes, i, types.get())
        typeUris.add (text (lilv_nodes_get (types.get(), i)));
    EXPECT_TRUE (typeUris.contains (LILV_NS_LV2 "Plugin")) << typeUris.joinIntoString (" ");
    EXPECT_TRUE (typeUris.contains (compressorClassUri)) << typeUris.joinIntoString (" ");

    // The class a host files it under, with LV2's class tree loaded as a host loads it.
    const char* corePath = nullptr;
    for (auto* path : coreBundlePaths)
        if (corePath == nullptr && juce::File (path).getChildFile ("lv2core.ttl").existsAsFile())
            corePath = path;
    ASSERT_NE (corePath, nullptr) << "LV2's core bundle is missing (Debian package lv2-dev)";
    Node core (lilv_new_file_uri (world.get(), nullptr, corePath));
    lilv_world_load_bundle (world.get(), core.get());
    lilv_world_load_specifications (world.get());
    lilv_world_load_plugin_classes (world.get());

    const auto* pluginClass = lilv_plugin_get_class (plugin);
    ASSERT_NE (pluginClass, nullptr);
    EXPECT_EQ (text (lilv_plugin_class_get_uri (pluginClass)), juce::String (compressorClassUri));
    EXPECT_EQ (text (lilv_plugin_class_get_label (pluginClass)), juce::String ("Compressor Plugin"));
}

//==============================================================================
/** One audio input as a host lists it. Stored sessions connect ports by symbol, so the symbols
    are those every earlier build wrote. */
struct AudioInputCase
{
    const char* symbol;
    const char* name;
    bool sidechain;
};

void PrintTo (const AudioInputCase& c, std::ostream* os) { *os << c.symbol; }

class BuiltLv2AudioInputs : public BuiltLv2Description,
                            public ::testing::WithParamInterface<AudioInputCase>
{
};

TEST_P (BuiltLv2AudioInputs, AreMarkedAndNamedAsMainOrSidechain)
{
    const auto& c = GetParam();
    Node symbol (lilv_new_string (world.get(), c.symbol));
    const auto* port = lilv_plugin_get_port_by_symbol (plugin, symbol.get());
    ASSERT_NE (port, nullptr) << c.symbol;

    Node audioClass (lilv_new_uri (world.get(), LILV_URI_AUDIO_PORT));
    Node inputClass (lilv_new_uri (world.get(), LILV_URI_INPUT_PORT));
    EXPECT_TRUE (lilv_port_is_a (plugin, port, audioClass.get()));
    EXPECT_TRUE (lilv_port_is_a (plugin, port, inputClass.get()));

    // A host wires the sidechain it adds only to ports with this property, and counts the rest
    // as main inputs.
    Node isSideChain (lilv_new_uri (world.get(), LILV_NS_LV2 "isSideChain"));
    EXPECT_EQ (lilv_port_has_property (plugin, port, isSideChain.get()), c.sidechain) << c.symbol;
    EXPECT_EQ (text (Node (lilv_port_get_name (plugin, port)).get()), juce::String (c.name));
}

INSTANTIATE_TEST_SUITE_P (EveryInput, BuiltLv2AudioInputs,
                          ::testing::Values (AudioInputCase { "audio_in_1", "Audio In 1", false },
                                             AudioInputCase { "audio_in_2", "Audio In 2", false },
                                             AudioInputCase { "audio_in_3", "Sidechain L", true },
                                             AudioInputCase { "audio_in_4", "Sidechain R", true }),
                          [] (const auto& info) { return juce::String (info.param.symbol).toStdString(); });
