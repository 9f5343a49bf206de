#pragma once

#include "editor/DesktopLinkButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PluginProcessor;

/** The about window the editor shows over its panel: logo, product and version, build date,
    maker, plug-in format and system, and a link to the maker's home page. It draws itself in
    proportion to its size (designed at 500 x 250), so the editor may give it any size. The
    editor shows, hides and positions it; message thread. */
class VersionWindowGui : public juce::AudioProcessorEditor
{
public:
    explicit VersionWindowGui (PluginProcessor& processor);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The lines under the logo. The system name is cut to its first seven characters. */
    static juce::String composeText (const juce::String& version, const juce::String& buildDate,
                                     const juce::String& wrapperName, const juce::String& systemName);

    /** The day the build was configured, in the compiler's date form ("Mmm dd yyyy", a day
        below 10 padded with a blank): cmake/Product.cmake says why not the compiler's own. */
    static juce::String getBuildDate();

    juce::HyperlinkButton& getLink() noexcept { return link; }

    /** The maker's home page, and the host name the link shows for it. */
    static const juce::String homePage;
    static juce::String getHomePageHostName();

    /** Kept for the editor, which animates the window through them; both 0 at first. */
    int showRequested = 0;
    int shownState = 0;

private:
    DesktopLinkButton link;
    const juce::String versionText;
    const juce::String buildDate { getBuildDate() };
    const juce::String yearText { buildDate.getLastCharacters (4) };
    const float designWidth = 500.0f;
    const float designHeight = 250.0f;
    PluginProcessor* processor;
    juce::Image logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionWindowGui)
};
