# Run with cmake -P after JUCE's LV2 helper has written the bundle's dsp.ttl (TTL=<path>).
# (The wrapper itself already describes switches and stepped parameters: patches/juce/.)
#
# JUCE always writes the maintainer's mailbox, and with no company e-mail that is "<>": a
# relative IRI that every host resolves to the dsp.ttl file itself and shows as a mail link.
# The product publishes no address, so the mailbox line goes.
#
# JUCE describes every effect as a plain lv2:Plugin, so hosts list Halvessa under "Plugin"
# instead of among the compressors. The plug-in gets the compressor class (a dynamics class in
# LV2's class tree, as the VST3 is Fx|Dynamics) beside lv2:Plugin.
cmake_policy(VERSION 3.22) # a script run with -P starts with the oldest policies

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

# JUCE puts the sidechain bus's ports in a port group named after the bus but marks them as
# nothing more, so hosts take them for main inputs (Ardour counts four inputs and leaves the
# sidechain it adds half wired). Each port of that group gets lv2:isSideChain and a name a host
# can show; the symbols stay as they are, since stored sessions refer to ports by symbol.
string(REGEX MATCH "plug:(input_group_[0-9]+)\n\ta pg:InputGroup ;\n\tlv2:name \"sidechain\" ;" sidechain_group "${fixed}")
if(NOT sidechain_group)
    message(FATAL_ERROR "Lv2DescriptionFix: no input port group named \"sidechain\" in ${TTL}")
endif()
set(sidechain_group "${CMAKE_MATCH_1}")
set(port_lines "\t\tlv2:symbol \"(audio_in_[0-9]+)\" ;\n\t\tlv2:name \"[^\"\n]*\" ;\n\t\tpg:group plug:${sidechain_group} ;\n\t\tlv2:designation <http://lv2plug.in/ns/ext/port-groups#([a-z]+)> ;\n")

# A port once marked no longer matches (its property line sits before the group), so the loop
# ends, and running the fix again changes nothing. TTL text is full of ";", which CMake would
# take for list separators, so the ports are found one at a time rather than as a list.
set(marked_count 0)
string(FIND "${fixed}" "lv2:portProperty lv2:isSideChain ;" already_marked)
while(TRUE)
    string(REGEX MATCH "${port_lines}" port "${fixed}")
    if(NOT port)
        break()
    endif()
    set(symbol "${CMAKE_MATCH_1}")
    set(designation "${CMAKE_MATCH_2}")
    if(designation STREQUAL "left")
        set(name "Sidechain L")
    elseif(designation STREQUAL "right")
        set(name "Sidechain R")
    else()
        set(name "Sidechain")
    endif()
    string(CONCAT marked "\t\tlv2:symbol \"${symbol}\" ;\n\t\tlv2:name \"${name}\" ;\n"
                         "\t\tlv2:portProperty lv2:isSideChain ;\n\t\tpg:group plug:${sidechain_group} ;\n"
                         "\t\tlv2:designation <http://lv2plug.in/ns/ext/port-groups#${designation}> ;\n")
    string(REPLACE "${port}" "${marked}" fixed "${fixed}")
    math(EXPR marked_count "${marked_count} + 1")
endwhile()
if(marked_count EQUAL 0 AND already_marked EQUAL -1)
    message(FATAL_ERROR "Lv2DescriptionFix: no ports in the sidechain group ${sidechain_group} of ${TTL}")
endif()

# Levels in dB and the dry share in percent: hosts print the unit beside the value (Ardour's
# generic controls read units:unit of a parameter). The parameter IRIs are the symbols stored
# sessions use; only the unit line is added to each.
foreach(unit_of IN ITEMS "vx_halvesa_in_sldr=db" "vx_halvesa_out_sldr=db" "vx_halvesa_mix_sldr=pc")
    string(REPLACE "=" ";" unit_of "${unit_of}")
    list(GET unit_of 0 parameter)
    list(GET unit_of 1 unit)
    set(unit_line "\tunits:unit units:${unit} ;\n")
    string(REGEX MATCH "plug:${parameter}\n\ta lv2:Parameter ;\n\trdfs:label \"[^\"\n]*\" ;\n\trdfs:range atom:Float ;\n" head "${fixed}")
    if(NOT head)
        message(FATAL_ERROR "Lv2DescriptionFix: no float parameter ${parameter} in ${TTL}")
    endif()
    string(FIND "${fixed}" "${head}${unit_line}" unit_written)
    if(unit_written EQUAL -1)
        string(REPLACE "${head}" "${head}${unit_line}" fixed "${fixed}")
    endif()
endforeach()

if(NOT fixed STREQUAL text)
    file(WRITE "${TTL}" "${fixed}")
endif()
