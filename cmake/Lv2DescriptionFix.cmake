# Run with cmake -P after JUCE's LV2 helper has written the bundle's dsp.ttl (TTL=<path>).
#
# JUCE always writes the maintainer's mailbox, and with no company e-mail that is "<>": a
# relative IRI that every host resolves to the dsp.ttl file itself and shows as a mail link.
# The product publishes no address, so the mailbox line goes.
#
# JUCE describes every effect as a plain lv2:Plugin, so hosts list Halvessa under "Plugin"
# instead of among the compressors. The plug-in gets the compressor class (a dynamics class in
# LV2's class tree, as the VST3 is Fx|Dynamics) beside lv2:Plugin.
if(NOT TTL OR NOT EXISTS "${TTL}")
    message(FATAL_ERROR "Lv2DescriptionFix: no dsp.ttl at '${TTL}'")
endif()
file(READ "${TTL}" text)
string(REGEX REPLACE "[ \t]*foaf:mbox <> ;\n" "" fixed "${text}")

# The plug-in's own class line is the only "a lv2:Plugin ;" JUCE writes into dsp.ttl (its
# parameters are lv2:Parameter, its UI lives in ui.ttl).
set(plain_class "\ta lv2:Plugin ;\n")
set(compressor_class "\ta lv2:Plugin , lv2:CompressorPlugin ;\n")
string(FIND "${fixed}" "${compressor_class}" already)
if(already EQUAL -1)
    string(REPLACE "${plain_class}" "" without "${fixed}")
    string(LENGTH "${fixed}" with_length)
    string(LENGTH "${without}" without_length)
    string(LENGTH "${plain_class}" line_length)
    math(EXPR plain_count "(${with_length} - ${without_length}) / ${line_length}")
    if(NOT plain_count EQUAL 1)
        message(FATAL_ERROR "Lv2DescriptionFix: expected one line \"a lv2:Plugin ;\" in ${TTL}, found ${plain_count}")
    endif()
    string(REPLACE "${plain_class}" "${compressor_class}" fixed "${fixed}")
endif()

if(NOT fixed STREQUAL text)
    file(WRITE "${TTL}" "${fixed}")
endif()
