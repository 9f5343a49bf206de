/*
 * Builds the catalogue of every image the generator writes, pairing each ArtSpec image description
 * with the theme it belongs to and a callable that paints it. Images that differ by theme get one
 * entry per theme, each a lambda that passes the light or dark ArtTheme to a shared painter.
 * Images that look the same on both themes take the painter function directly. Nothing is drawn
 * here; painting happens only when a caller invokes an item's paint function.
 */
#include "ArtSet.h"

#include "Painters.h"

namespace ArtSet
{
    std::vector<Item> all()
    {
        // Both themes are built once here and copied into each lambda by the [=] capture, so every
        // item keeps working after all() returns.
        const auto light = ArtTheme::light();
        const auto dark = ArtTheme::dark();
        using namespace Painters;
        // Needles and meter faces differ only by a bool argument, so one painter serves both
        // variants, with the flag chosen to match the spec name beside it.
        return {
            { ArtSpec::backgroundLight, Themes::light, [=] { return background (light); } },
            { ArtSpec::backgroundDark, Themes::dark, [=] { return background (dark); } },
            { ArtSpec::bypassButton, Themes::both, bypassButton },
            { ArtSpec::phaseButton, Themes::both, phaseButton },
            { ArtSpec::sidechainButton, Themes::both, sidechainButton },
            { ArtSpec::hammerButton, Themes::both, hammerButton },
            { ArtSpec::osModeButton, Themes::both, osModeButton },
            { ArtSpec::abSwitchButton, Themes::both, abSwitchButton },
            { ArtSpec::abCopyButton, Themes::both, abCopyButton },
            { ArtSpec::menuButton, Themes::both, menuButton },
            { ArtSpec::themeButton, Themes::both, themeButton },
            { ArtSpec::matchButton, Themes::both, matchButton },
            { ArtSpec::powerButtonLight, Themes::light, [=] { return powerButton (light); } },
            { ArtSpec::powerButtonDark, Themes::dark, [=] { return powerButton (dark); } },
            { ArtSpec::knob, Themes::both, knob },
            { ArtSpec::ratioStripLight, Themes::light, [=] { return ratioStrip (light); } },
            { ArtSpec::ratioStripDark, Themes::dark, [=] { return ratioStrip (dark); } },
            { ArtSpec::scHpfStripLight, Themes::light, [=] { return scHpfStrip (light); } },
            { ArtSpec::scHpfStripDark, Themes::dark, [=] { return scHpfStrip (dark); } },
            { ArtSpec::linkSlider, Themes::both, linkSlider },
            { ArtSpec::meterFaceOnLight, Themes::light, [=] { return meterFace (light, true); } },
            { ArtSpec::meterFaceOffLight, Themes::light, [=] { return meterFace (light, false); } },
            { ArtSpec::meterFaceOnDark, Themes::dark, [=] { return meterFace (dark, true); } },
            { ArtSpec::meterFaceOffDark, Themes::dark, [=] { return meterFace (dark, false); } },
            { ArtSpec::inputNeedle, Themes::both, [] { return needle (true); } },
            { ArtSpec::outputNeedle, Themes::both, [] { return needle (false); } },
            { ArtSpec::inputGainStrip, Themes::both, inputGainStrip },
            { ArtSpec::ledColumn, Themes::both, ledColumn },
            { ArtSpec::gainReductionStrip, Themes::both, gainReductionStrip },
            { ArtSpec::logo, Themes::both, logo },
        };
    }
}
