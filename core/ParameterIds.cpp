/*
 * Defines the strings declared in ParameterIds.h: parameter IDs, stored-state keys and product
 * names, each built once during static initialisation and shared by every instance.
 */
#include "core/ParameterIds.h"

namespace ParameterIds
{
    // Each ID is the key that finds a parameter's value in stored sessions and presets, so
    // changing its text leaves earlier saves unmatched.
    const juce::String infoDump      { "vx_halvesa_infodump_btn" };
    const juce::String bypass        { "vx_halvesa_bypass_btn" };
    const juce::String phaseFlip     { "vx_halvesa_phaseflip_btn" };
    // A requested OS Mode above 0.5 counts as HD, anything else as ECO.
    const juce::String osMode        { "vx_halvesa_ostype_sldr" };
    const juce::String scSwitch      { "vx_halvesa_sc_btn" };
    const juce::String attack        { "vx_halvesa_attack_sldr" };
    const juce::String release       { "vx_halvesa_release_sldr" };
    const juce::String ratio         { "vx_halvesa_ratio_sldr" };
    const juce::String in            { "vx_halvesa_in_sldr" };
    const juce::String out           { "vx_halvesa_out_sldr" };
    const juce::String mix           { "vx_halvesa_mix_sldr" };
    const juce::String stereoLink          { "vx_halvesa_link_sldr" };
    const juce::String scHpf         { "vx_halvesa_schpf_freq_sldr" };
    const juce::String hammer        { "vx_halvessa_hammer_btn" };
    const juce::String match         { "vx_halvesa_match_btn" };
    const juce::String gainReduction { "vx_halvesa_gainreduction_val" };
}

namespace StateKeys
{
    const juce::String stateType     { "HLVS" };
    const juce::String paramChild    { "PARAM" };
    const juce::String extraChild    { "EXTRA" };
    const juce::String version       { "vx_halvesa_version" };
    const juce::String width         { "vx_halvesa_width" };
    const juce::String theme         { "vx_halvesa_theme_btn" };
    const juce::String loadedName    { "vx_halvesa_loadedname" };
    const juce::String loadedPath    { "vx_halvesa_loadedpath" };
    const juce::String loadedTime    { "vx_halvesa_loadedmtime" };
    const juce::String sessionFormat { "vx_halvesa_sessionfmt" };
}

namespace ProductInfo
{
    const juce::String productName     { "Halvessa" };
    const juce::String companyName     { "Corvath" };
    const juce::String presetExtension { ".HalvessaPreset" };
    // Computed during static initialisation from presetExtension, which must stay defined above
    // it, as definitions in one file initialise in order.
    const int presetExtensionLength = presetExtension.length();
}
