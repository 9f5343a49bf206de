#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of one theme's artwork, taken from the editor's palettes ("Sand Dune" light,
    "Black Sand" dark) and extended with the shades a lit, bevelled panel needs. */
struct ArtTheme
{
    bool isLight = true;
    juce::String suffix;            // "" or "_BLK", as in the resource names
    juce::Colour panelTop;          // panel face, top edge (light comes from the upper left)
    juce::Colour panelBottom;       // panel face, bottom edge
    juce::Colour legend;            // engraved legends
    juce::Colour secondaryLegend;   // scale numbers, small print
    juce::Colour engraveHighlight;  // the lit lower lip of an engraving
    juce::Colour groove;            // grooves, tick marks
    juce::Colour accent;            // active step, lit marks
    juce::Colour recess;            // inside of cut-outs
    juce::Colour bezel;             // meter bezel
    juce::Colour dialLit;           // meter dial, backlit
    juce::Colour dialUnlit;         // meter dial, lamp off

    static ArtTheme light()
    {
        ArtTheme t;
        t.isLight = true;
        t.panelTop = juce::Colour (0xffe8e2da);
        t.panelBottom = juce::Colour (0xffd4cabd);
        t.legend = juce::Colour (0xff2b241e);
        t.secondaryLegend = juce::Colour (0xff6b6157);
        t.engraveHighlight = juce::Colours::white.withAlpha (0.75f);
        t.groove = juce::Colour (0xffa89a89);
        t.accent = juce::Colour (0xffcf8a3d);
        t.recess = juce::Colour (0xff3a3733);
        t.bezel = juce::Colour (0xffc8c0b8);
        t.dialLit = juce::Colour (0xfff6ead0);
        t.dialUnlit = juce::Colour (0xffcfc6b6);
        return t;
    }

    static ArtTheme dark()
    {
        ArtTheme t;
        t.isLight = false;
        t.suffix = "_BLK";
        t.panelTop = juce::Colour (0xff4a4845);
        t.panelBottom = juce::Colour (0xff3a3733);
        t.legend = juce::Colour (0xffe4dccf);
        t.secondaryLegend = juce::Colour (0xffa2968a);
        t.engraveHighlight = juce::Colours::white.withAlpha (0.12f);
        t.groove = juce::Colour (0xff2a2622);
        t.accent = juce::Colour (0xffe8a83c);
        t.recess = juce::Colour (0xff1f1a15);
        t.bezel = juce::Colour (0xff2b2825);
        t.dialLit = juce::Colour (0xffeddcb4);
        t.dialUnlit = juce::Colour (0xffa59c8c);
        return t;
    }
};
