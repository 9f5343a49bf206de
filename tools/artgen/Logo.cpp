// The logo for the about window: an amber-rimmed disc with a compressor's transfer curve.
#include "Drawing.h"
#include "Painters.h"

namespace Painters
{
    juce::Image logo()
    {
        const auto& spec = ArtSpec::logo;
        // The logo is a single image at the spec's size; nothing is drawn into a filmstrip.
        juce::Image image (juce::Image::ARGB, spec.width, spec.height(), true);
        juce::Graphics g (image);
        const auto bounds = juce::Rectangle<float> ((float) spec.width, (float) spec.height());
        // The 24 px inset leaves room inside the image for the disc's offset shadow.
        const auto disc = bounds.reduced (24.0f);
        const auto c = disc.getCentre();

        juce::Path discPath;
        discPath.addEllipse (disc);
        Drawing::drawSoftShadow (g, discPath, juce::Colours::black.withAlpha (0.6f), 14.0f, { 5.0f, 8.0f });
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffc46a), disc.getX(), disc.getY(), juce::Colour (0xff8a4e12), disc.getRight(), disc.getBottom(), false));
        g.fillPath (discPath);

        // The face is inset 26 px from the disc, leaving an amber ring as the rim.
        const auto face = disc.reduced (26.0f);
        // The radial gradient is centred above and left of the centre, in keeping with light from
        // the upper left.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3632), c.x - 60.0f, c.y - 80.0f, juce::Colour (0xff0f0d0b), face.getRight(), face.getBottom(), true));
        g.fillEllipse (face);

        // The transfer curve: 1:1 up to the knee, then flat; a faint grid behind it.
        // The plot sits above the wordmark.
        const auto plot = juce::Rectangle<float> (face.getX() + face.getWidth() * 0.22f, face.getY() + face.getHeight() * 0.17f,
                                                  face.getWidth() * 0.56f, face.getHeight() * 0.5f);
        g.setColour (juce::Colours::white.withAlpha (0.08f));
        // Three vertical and three horizontal lines at the quarters of the plot.
        for (int i = 1; i < 4; ++i)
        {
            g.drawLine (plot.getX() + plot.getWidth() * (float) i / 4.0f, plot.getY(), plot.getX() + plot.getWidth() * (float) i / 4.0f, plot.getBottom(), 2.0f);
            g.drawLine (plot.getX(), plot.getY() + plot.getHeight() * (float) i / 4.0f, plot.getRight(), plot.getY() + plot.getHeight() * (float) i / 4.0f, 2.0f);
        }
        juce::Path curve;
        curve.startNewSubPath (plot.getBottomLeft());
        // The knee sits 55% across and 45% down the plot.
        const auto knee = plot.getRelativePoint (0.55f, 0.45f);
        // A diagonal line from the bottom-left corner to a point 22 px down and left of the knee;
        // the quadratic then bends through the knee to a point 30 px right and 8 px up, and a
        // flatter line runs to the right edge, 30% down.
        curve.lineTo (knee.translated (-22.0f, 22.0f));
        curve.quadraticTo (knee, knee.translated (30.0f, -8.0f));
        curve.lineTo (plot.getRelativePoint (1.0f, 0.3f));
        g.setColour (juce::Colour (0xfff4e6c8));
        // A 22 px stroke with rounded caps and joins.
        g.strokePath (curve, juce::PathStrokeType (22.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        const auto wordmark = juce::Rectangle<float> (face.getWidth() * 0.56f, face.getHeight() * 0.1f)
                                  .withCentre (face.getRelativePoint (0.5f, 0.8f));
        Drawing::drawFittedText (g, "HALVESSA", wordmark, Drawing::inter (Drawing::Face::semiBoldItalic, 36.0f, 0.3f), juce::Colour (0xffe8a83c));

        // The rim's highlight is drawn last so it sits over the disc's edge: lit at the upper
        // left, darker at the lower right.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.55f), disc.getX(), disc.getY(), juce::Colours::black.withAlpha (0.4f), disc.getRight(), disc.getBottom(), false));
        g.drawEllipse (disc.reduced (2.0f), 4.0f);
        return image;
    }
}
