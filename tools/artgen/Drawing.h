#pragma once

#include "editor/ArtSpec.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** Small drawing helpers shared by the painters: the embedded Inter faces, engraved and printed
    text, soft shadows, seeded texture and the assembly of filmstrips. Everything here is
    deterministic: no clock, and random numbers only from fixed seeds. */
namespace Drawing
{
    enum class Face { medium, semiBoldItalic, regular };

    /** An Inter face from the embedded fonts at the given height (pixels), with letter spacing. */
    juce::Font inter (Face face, float heightPx, float extraKerning = 0.0f);

    /** The font, made smaller when needed so the text fits the width in one line. */
    juce::Font fittedToWidth (const juce::Font& font, const juce::String& text, float maxWidthPx);

    /** Text cut into the panel: a lit lower lip, then the text colour. */
    void drawEngravedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           const juce::Font& font, juce::Colour colour, juce::Colour highlight,
                           juce::Justification justification = juce::Justification::centred);

    /** Plain text, shrunk to fit the area's width (never clipped). */
    void drawFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, const juce::Font& font,
                         juce::Colour colour, juce::Justification justification = juce::Justification::centred);

    /** A soft shadow of the path, offset down-right away from the upper-left light. */
    void drawSoftShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float radiusPx,
                         juce::Point<float> offset);

    /** A cross-head screw seen from the front, its slots turned by the given angle. */
    void drawScrew (juce::Graphics& g, juce::Point<float> centre, float radiusPx, float slotAngleRadians);

    /** Adds fine grain to an image: every pixel's brightness moves by up to amount (0 … 1). */
    void addGrain (juce::Image& image, float amount, juce::int64 seed);

    /** A filmstrip of spec.frameCount bands, each drawn by paintFrame (graphics, frame index)
        with the origin at the band's top-left. */
    juce::Image makeStrip (const ArtSpec::ImageSpec& spec, const std::function<void (juce::Graphics&, int)>& paintFrame,
                           juce::Image::PixelFormat format = juce::Image::ARGB);

    /** Band i of a strip, sharing its pixels. */
    juce::Image frameOf (const juce::Image& strip, const ArtSpec::ImageSpec& spec, int frame);

    /** A point at the angle (radians clockwise from twelve o'clock) and radius around a centre. */
    inline juce::Point<float> polar (juce::Point<float> centre, float angleRadians, float radius)
    {
        return centre.getPointOnCircumference (radius, angleRadians);
    }
}
