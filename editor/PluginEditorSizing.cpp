// The editor window's size: opening at the remembered width, the fixed aspect ratio, the limits
// of the display that holds it, the browser's wider layout, and the width kept in the session.

#include "editor/PluginEditor.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/SafeNumberText.h"
#include "core/storage/PresetFile.h"

#include <cmath>

namespace
{
    /** A stored width beyond this is no width any screen shows; it counts as none. */
    constexpr double maxStoredWidth = 8192.0;
}

EditorSizing::DisplayArea PluginEditor::findDisplayArea() const
{
    return services.findDisplayArea ? services.findDisplayArea (*this) : EditorSizing::DisplayArea();
}

void PluginEditor::setInitialSize()
{
    const auto designHeight = pluginProcessor.designHeight;
    getConstrainer()->setFixedAspectRatio (designHeight > 0.0 ? EditorSizing::normalWidthUnits / designHeight : 0.0);

    const auto width = getStoredWidth();
    setSizeForWidth (width);
    setResizable (true, true);
    fitToDisplay();
    addAndMakeVisible (panel, 0);

    // A different size first, so the final one always runs a full layout.
    setSize (getWidth() + 1, getHeight() + 1);
    setSizeForWidth (width);
}

double PluginEditor::getStoredWidth()
{
    double width = 0.0;
    {
        const juce::ScopedLock sl (pluginProcessor.stateLock);
        width = SafeNumberText::readDouble (pluginProcessor.getStateValue (StateKeys::width, StateKeys::extraChild));
    }
    // The session comes from the host's project: a width that is no finite size of a window
    // falls back like a missing one.
    if (! std::isfinite (width) || width > maxStoredWidth)
        width = 0.0;

    if (width <= 0.0)
        width = storage::readDefaultEditorWidth(); // a file read: outside the lock
    return width;
}

void PluginEditor::setSizeForWidth (double width)
{
    const auto previousDesignHeight = pluginProcessor.designHeight;
    pluginProcessor.designHeight = EditorSizing::designHeight;
    const auto size = EditorSizing::sizeForWidth (width, previousDesignHeight, findDisplayArea());
    setSize (size.x, size.y);
    repaint();
}

void PluginEditor::fitToDisplay()
{
    const auto area = findDisplayArea();
    displayArea = area.value_or (juce::Rectangle<int>());

    const auto limits = EditorSizing::resizeLimits (browserExpanded, area);
    setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);

    if (const auto size = EditorSizing::fittedSize ({ getWidth(), getHeight() }, browserExpanded, limits, area))
        setSize (size->x, size->y);
}

void PluginEditor::storeEditorWidth()
{
    const auto width = EditorSizing::panelWidthForHeight (getHeight());
    if (width <= 0)
        return;
    const juce::ScopedLock sl (pluginProcessor.stateLock);
    pluginProcessor.setStateValue (juce::String (width), StateKeys::width, StateKeys::extraChild);
}

void PluginEditor::setBrowserExpanded (bool expanded)
{
    if (expanded == browserExpanded)
        return;

    browserExpanded = expanded;
    getConstrainer()->setFixedAspectRatio (EditorSizing::widthUnits (expanded) / EditorSizing::designHeight);

    // The new shape first, at the height the window has: the limits below re-constrain the
    // current bounds, and a window still in its old shape would lose height to the new ratio.
    const auto size = EditorSizing::sizeForLayout (getHeight(), expanded);
    if (size == juce::Point<int> (getWidth(), getHeight()))
        resized();
    else
        setSize (size.x, size.y);

    fitToDisplay();
}

void PluginEditor::moved()
{
    checkDisplay();
}

void PluginEditor::checkDisplay()
{
    const auto area = findDisplayArea();
    if (area.has_value() && *area != displayArea)
        fitToDisplay();
}
