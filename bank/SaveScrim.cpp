/*
 * Builds the scrim's backdrop by painting the browser itself, each visible child not left out, and
 * its overlay into a full-size image, then shrinking and blurring it. paint stretches that small
 * image over the scrim, dims it and draws the open panel's shadow.
 */
#include "bank/SaveScrim.h"

#include "bank/BankColours.h"

namespace
{
    constexpr int blurKernelSize = 5;
    constexpr float blurRadius = 2.0f;
    /** The shadow's radius is the panel's width over this, at least minShadowRadius + 1. */
    constexpr int shadowWidthDivisor = 30, minShadowRadius = 6;
}

juce::Image SaveScrim::renderBackdrop (juce::Component& browser, const juce::Array<juce::Component*>& leftOut)
{
    const auto w = juce::jmax (1, browser.getWidth()), h = juce::jmax (1, browser.getHeight());
    juce::Image full (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (full);
        browser.paint (g);
        for (auto* child : browser.getChildren())
        {
            if (! child->isVisible() || leftOut.contains (child))
                continue;
            // The save state restores clip and origin after each child, so children do not clip or
            // shift one another.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (child->getBounds());
            g.setOrigin (child->getPosition());
            child->paintEntireComponent (g, true);
        }
        browser.paintOverChildren (g);
    }

    // At a quarter size an 800 by 600 browser gives a 200 by 150 image, and no side drops below 1.
    const auto small = full.rescaled (juce::jmax (1, w / backdropDivisor), juce::jmax (1, h / backdropDivisor),
                                      juce::Graphics::highResamplingQuality);
    juce::Image blurred (juce::Image::ARGB, small.getWidth(), small.getHeight(), true);
    juce::ImageConvolutionKernel kernel (blurKernelSize);
    kernel.createGaussianBlur (blurRadius);
    kernel.applyToImage (blurred, small, small.getBounds());
    return blurred;
}

void SaveScrim::paint (juce::Graphics& g)
{
    BankColours::refresh();
    const auto shade = BankColours::get (BankColours::shade);

    if (backdrop.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        g.drawImage (backdrop, getLocalBounds().toFloat());
    }

    // The dimming is drawn even when no backdrop has been rendered.
    g.fillAll (shade.withAlpha (dimAlpha));

    if (! panelBounds.isEmpty())
    {
        const auto byWidth = panelBounds.getWidth() / shadowWidthDivisor;
        // The radius is the width over 30 but never under 6: a 300-pixel panel gets 10, a
        // 150-pixel one gets 6.
        const auto radius = byWidth > minShadowRadius ? byWidth : minShadowRadius;
        juce::DropShadow (shade.withAlpha (shadowAlpha), radius, {}).drawForRectangle (g, panelBounds);
    }
}
