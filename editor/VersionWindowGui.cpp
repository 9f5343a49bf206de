/*
 * Draws the about window: a shaded rounded panel, the logo, lines naming product, version, build
 * date, maker, plug-in format and system, and a link button to the home page. Every size and
 * position is a share of the current width or height, so resized places the link and paint draws
 * the rest at any size the editor gives. The logo is decoded on the first paint and kept in a
 * member for later paints. The text is composed again on each paint from the processor's wrapper
 * and system names.
 */
#include "editor/VersionWindowGui.h"

#include "BinaryData.h"
#include "core/PluginProcessor.h"
#include "editor/ThemePalette.h"

namespace
{
    constexpr int systemNameLength = 7;
    constexpr int maximumTextLines = 10;
    constexpr float shadeOpacity = 0.9f;
    constexpr float cornerShare = 0.02f;          // of the width
    constexpr float textHeightShare = 15.0f / 250.0f;
    constexpr float logoShare = 0.3f;             // of the width, square
    constexpr float logoCentreYShare = 0.2f;
    constexpr float textAreaShare = 0.7f;         // lower part of the window
    constexpr float linkWidthShare = 0.6f, linkHeightShare = 0.07f, linkCentreYShare = 0.95f;
    constexpr float linkFontShare = 0.7f;
    constexpr float minimumLinkFont = 0.1f, maximumLinkFont = 10000.0f;
}

const juce::String VersionWindowGui::homePage { JucePlugin_ManufacturerWebsite };

juce::String VersionWindowGui::getHomePageHostName()
{
    return homePage.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
}

juce::String VersionWindowGui::getBuildDate()
{
    return HALVESSA_BUILD_DATE;
}

juce::String VersionWindowGui::composeText (const juce::String& version, const juce::String& buildDate,
                                            const juce::String& wrapperName, const juce::String& systemName)
{
    // The year is the build date's last four characters, which the "Mmm dd yyyy" form puts there;
    // the system name keeps its first seven characters, so "Linux 6.1" becomes "Linux 6".
    return juce::String (JucePlugin_Name) + " v" + version + "\n\n"
         + "Build date: " + buildDate + "\n\n"
         + juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + buildDate.getLastCharacters (4) + " " + JucePlugin_Manufacturer + "\n\n"
         + wrapperName + " plug-in for " + systemName.substring (0, systemNameLength);
}

VersionWindowGui::VersionWindowGui (PluginProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      // Given at construction: HyperlinkButton::setURL copies the URL through a MemoryBlock
      // assignment that hands a null pointer to memcpy when the block is empty.
      link (getHomePageHostName(), juce::URL (homePage)),
      versionText (JucePlugin_VersionString),
      processor (&processorToUse)
{
    // Starts at the design size, keeping the current position; the editor may resize it
    // afterwards.
    setBounds (getX(), getY(), (int) designWidth, (int) designHeight);

    link.setTooltip (homePage);
    link.setColour (juce::HyperlinkButton::textColourId, ThemePalette::current()[PaletteEntry::link]);
    addAndMakeVisible (link);
    link.toFront (false);
}

void VersionWindowGui::resized()
{
    const auto width = getWidth(), height = getHeight();
    const auto w = (int) (linkWidthShare * (float) width);
    const auto h = (int) (linkHeightShare * (float) height);
    // At 500 x 250 the link is 300 x 17, placed at x 100 and y 229 (237 minus half of 17).
    link.setBounds ((int) (0.5f * (float) width) - w / 2, (int) (linkCentreYShare * (float) height) - h / 2, w, h);
    // The clamp keeps the font height positive when the window has no height; at 250 high it is
    // 11.9.
    link.setFont (juce::Font (juce::jlimit (minimumLinkFont, maximumLinkFont, linkFontShare * (float) h)),
                  false, juce::Justification::centred);
}

void VersionWindowGui::paint (juce::Graphics& g)
{
    const auto& p = ThemePalette::current();
    const auto W = (float) getWidth(), H = (float) getHeight();

    g.setColour (p[PaletteEntry::shade]);
    g.setOpacity (shadeOpacity);
    // The corner radius follows the width: 10 at 500 wide.
    g.fillRoundedRectangle (0.0f, 0.0f, W, H, cornerShare * W);
    g.setOpacity (1.0f);

    // Decoded when the window is first shown: most sessions never open it, and the editor's
    // first paint should not wait for it.
    if (! logo.isValid())
        logo = juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);
    // The logo is square with its side from the width alone: 150 at 500 wide.
    const auto logoSide = logoShare * W;
    g.drawImage (logo, { 0.5f * W - 0.5f * logoSide, logoCentreYShare * H - 0.5f * logoSide, logoSide, logoSide },
                 juce::RectanglePlacement::stretchToFit);

    // Text height scales with the window height: 15 at 250 high.
    g.setFont (juce::Font (H * textHeightShare));
    g.setColour (p[PaletteEntry::contrastText]);
    // The text fills the lower 70 percent (175 of 250), never more than the window's height.
    const auto textHeight = juce::jmin (getHeight(), (int) (textAreaShare * H));
    g.drawFittedText (composeText (versionText, buildDate, processor->wrapperTypeName, processor->operatingSystemName),
                      { 0, getHeight() - textHeight, getWidth(), textHeight }, juce::Justification::centred,
                      maximumTextLines, 1.0f);
}
