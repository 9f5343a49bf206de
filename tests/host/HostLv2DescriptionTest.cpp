// What an LV2 host shows of the built bundle before it loads any code: read with lilv, the
// library hosts use to read LV2 descriptions (JUCE carries a copy of it for its own LV2 hosting).
#include <gtest/gtest.h>

#include "host/LilvHost.h"

#include <juce_core/juce_core.h>
#include <lilv/lilv.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
    using LilvSupport::pluginUri;
    constexpr const char* presetClassUri = "http://lv2plug.in/ns/ext/presets#Preset";
    constexpr const char* compressorClassUri = LILV_NS_LV2 "CompressorPlugin";
    /** Where Debian's lv2-dev puts LV2's own class tree, which hosts load with the plug-ins. */
    constexpr const char* coreBundlePaths[] = { "/usr/lib/lv2/core.lv2/", "/usr/lib/x86_64-linux-gnu/lv2/core.lv2/",
                                                "/usr/local/lib/lv2/core.lv2/" };

    struct WorldDeleter { void operator() (LilvWorld* w) const { lilv_world_free (w); } };
    struct NodesDeleter { void operator() (LilvNodes* n) const { lilv_nodes_free (n); } };
    using LilvSupport::Node;
    using Nodes = std::unique_ptr<LilvNodes, NodesDeleter>;

    juce::String text (const LilvNode* node) { return node != nullptr ? juce::String::fromUTF8 (lilv_node_as_string (node)) : juce::String(); }
}

class BuiltLv2Description : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto bundlePath = juce::File (HALVESSA_LV2_FOLDER).getChildFile ("Halvessa.lv2").getFullPathName() + "/";
        plugin = LilvSupport::loadPlugin (world.get(), bundlePath, pluginUri);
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

//==============================================================================
/** One parameter as a host's generic controls show it. The IRIs are the symbols stored sessions
    use, and the numbers the ranges every earlier build described: neither may change. */
struct ParameterCase
{
    const char* id;
    const char* range;      // the atom type of its values
    const char* property;   // lv2:toggled or lv2:integer for a switch or whole steps, else nullptr
    double minimum, maximum, defaultValue;
    const char* unit;       // units:unit, or nullptr
    std::vector<const char*> stepLabels;
};

void PrintTo (const ParameterCase& c, std::ostream* os) { *os << c.id; }

namespace
{
    constexpr const char* atomNs = "http://lv2plug.in/ns/ext/atom#";
    constexpr const char* unitsNs = "http://lv2plug.in/ns/extensions/units#";
    constexpr double noBound = -1.0e9; // a switch's bounds are those of its type

    const ParameterCase parameterCases[] = {
        { "vx_halvesa_infodump_btn",    "Bool",  "toggled", noBound, noBound, 0, nullptr, { "0", "1" } },
        { "vx_halvesa_bypass_btn",      "Bool",  "toggled", noBound, noBound, 0, nullptr, { "Off", "On" } },
        { "vx_halvesa_phaseflip_btn",   "Bool",  "toggled", noBound, noBound, 0, nullptr, { "0", "1" } },
        { "vx_halvesa_ostype_sldr",     "Bool",  "toggled", noBound, noBound, 0, nullptr, { "ECO", "HD" } },
        { "vx_halvesa_sc_btn",          "Bool",  "toggled", noBound, noBound, 0, nullptr, { "0", "1" } },
        { "vx_halvesa_attack_sldr",     "Float", nullptr,   -100, 100, 0, nullptr, {} },
        { "vx_halvesa_release_sldr",    "Float", nullptr,   -100, 100, 0, nullptr, {} },
        { "vx_halvesa_ratio_sldr",      "Int",   "integer", 0, 6, 2, nullptr,
          { "1.5:1", "2.5:1", "4:1", "7:1", "10:1", "20:1", "40:1" } },
        { "vx_halvesa_in_sldr",         "Float", nullptr,   -24, 24, 0, "db", {} },
        { "vx_halvesa_out_sldr",        "Float", nullptr,   -24, 24, 0, "db", {} },
        { "vx_halvesa_mix_sldr",        "Float", nullptr,   0, 100, 0, "pc", {} },
        { "vx_halvesa_link_sldr",       "Float", nullptr,   0, 1, 1, nullptr, {} },
        { "vx_halvesa_schpf_freq_sldr", "Int",   "integer", 0, 9, 0, nullptr,
          { "OFF", "10 Hz", "20 Hz", "30 Hz", "50 Hz", "70 Hz", "80 Hz", "130 Hz", "220 Hz", "350 Hz" } },
        { "vx_halvessa_hammer_btn",     "Bool",  "toggled", noBound, noBound, 0, nullptr, { "OFF", "ON" } },
        { "vx_halvesa_match_btn",       "Bool",  "toggled", noBound, noBound, 0, nullptr, { "OFF", "ON" } },
    };
}

class BuiltLv2Parameters : public BuiltLv2Description,
                           public ::testing::WithParamInterface<ParameterCase>
{
protected:
    Nodes find (const LilvNode* subject, const char* predicate)
    {
        Node p (lilv_new_uri (world.get(), predicate));
        return Nodes (lilv_world_find_nodes (world.get(), subject, p.get(), nullptr));
    }

    Node get (const LilvNode* subject, const char* predicate)
    {
        Node p (lilv_new_uri (world.get(), predicate));
        return Node (lilv_world_get (world.get(), subject, p.get(), nullptr));
    }
};

TEST_P (BuiltLv2Parameters, AreDescribedAsTheyAreWithTheirStoredSymbolsAndRanges)
{
    const auto& c = GetParam();
    Node parameter (lilv_new_uri (world.get(), (juce::String (pluginUri) + ":" + c.id).toRawUTF8()));

    // Hosts list and store the parameters the plug-in names as writable.
    Node writable (lilv_new_uri (world.get(), "http://lv2plug.in/ns/ext/patch#writable"));
    Nodes writables (lilv_plugin_get_value (plugin, writable.get()));
    ASSERT_TRUE (lilv_nodes_contains (writables.get(), parameter.get())) << c.id;

    // Ardour, Qtractor and jalv show a switch or whole steps only by the type of the values.
    EXPECT_EQ (text (get (parameter.get(), LILV_NS_RDFS "range").get()), juce::String (atomNs) + c.range);

    const auto number = [&] (const char* predicate)
    {
        const auto node = get (parameter.get(), predicate);
        return node != nullptr ? (double) lilv_node_as_float (node.get()) : noBound;
    };
    EXPECT_EQ (number (LILV_NS_LV2 "minimum"), c.minimum);
    EXPECT_EQ (number (LILV_NS_LV2 "maximum"), c.maximum);
    EXPECT_EQ (number (LILV_NS_LV2 "default"), c.defaultValue);

    // Lint tools read each number against the range: a decimal ("0.0") for atom:Float, a whole
    // number for atom:Int. A switch's default stays the 0 or 1 every host reads.
    if (juce::String (c.range) != "Bool")
        for (auto* predicate : { LILV_NS_LV2 "minimum", LILV_NS_LV2 "maximum", LILV_NS_LV2 "default" })
        {
            const auto node = get (parameter.get(), predicate);
            ASSERT_NE (node, nullptr) << predicate;
            EXPECT_TRUE (juce::String (c.range) == "Float" ? lilv_node_is_float (node.get()) : lilv_node_is_int (node.get()))
                << predicate << " is written " << text (node.get());
        }

    juce::StringArray properties;
    const auto propertyNodes = find (parameter.get(), LILV_NS_LV2 "portProperty");
    LILV_FOREACH (nodes, i, propertyNodes.get())
        properties.add (text (lilv_nodes_get (propertyNodes.get(), i)).fromLastOccurrenceOf ("#", false, false));
    EXPECT_EQ (properties.contains ("toggled"), juce::String (c.property) == "toggled") << properties.joinIntoString (" ");
    EXPECT_EQ (properties.contains ("integer"), juce::String (c.property) == "integer") << properties.joinIntoString (" ");
    EXPECT_EQ (properties.contains ("enumeration"), ! c.stepLabels.empty()) << properties.joinIntoString (" ");

    const auto unit = get (parameter.get(), "http://lv2plug.in/ns/extensions/units#unit");
    EXPECT_EQ (text (unit.get()), c.unit != nullptr ? juce::String (unitsNs) + c.unit : juce::String());

    // One labelled point per step, at the step's own value.
    std::map<double, juce::String> points;
    const auto pointNodes = find (parameter.get(), LILV_NS_LV2 "scalePoint");
    LILV_FOREACH (nodes, i, pointNodes.get())
    {
        const auto* point = lilv_nodes_get (pointNodes.get(), i);
        const auto value = get (point, LILV_NS_RDF "value");
        ASSERT_NE (value, nullptr);
        points[(double) lilv_node_as_float (value.get())] = text (get (point, LILV_NS_RDFS "label").get());
    }
    ASSERT_EQ (points.size(), c.stepLabels.size());
    for (size_t step = 0; step < c.stepLabels.size(); ++step)
        EXPECT_EQ (points[(double) step], juce::String (c.stepLabels[step])) << "step " << step;
}

INSTANTIATE_TEST_SUITE_P (EveryParameter, BuiltLv2Parameters, ::testing::ValuesIn (parameterCases),
                          [] (const auto& testCase)
                          {
                              return juce::String (testCase.param.id).fromFirstOccurrenceOf ("vx_", false, false).toStdString();
                          });
