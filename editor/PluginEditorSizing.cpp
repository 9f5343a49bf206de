// The editor window's size: opening at the remembered width, the fixed aspect ratio, the limits
// of the display that holds it, the browser's wider layout, and the width kept in the session.

#include "editor/PluginEditor.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/SafeNumberText.h"
#include "core/storage/PresetFile.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** A stored width beyond this is no width any screen shows; it counts as none. */
    constexpr double maxStoredWidth = 8192.0;

    /** JUCE's own size for its resize corner. */
    constexpr int resizeCornerSize = 18;

    /** Plug-in hosts size the window they embed the editor in (a toolbar sets the width, a
        window stays as wide as the browser made it). JUCE's wrappers pass those sizes through the
        editor's constrainer, which with a fixed aspect ratio or a maximum answers with a size the
        host never shows (cut off, or beside a black band): there the window takes any size above
        the minimum and the layout keeps its own shape inside it. Only the standalone app sizes
        its window after the editor. */
    bool hostSizesTheWindow (const juce::AudioProcessor& processor)
    {
        return processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone
            && processor.wrapperType != juce::AudioProcessor::wrapperType_Undefined;
    }
}

EditorSizing::DisplayArea PluginEditor::findDisplayArea() const
{
    return services.findDisplayArea ? services.findDisplayArea (*this) : EditorSizing::DisplayArea();
}

void PluginEditor::setInitialSize()
{
    const auto designHeight = pluginProcessor.designHeight;
    setAspectRatio (designHeight > 0.0 ? EditorSizing::normalWidthUnits / designHeight : 0.0);

    const auto width = getStoredWidth();
    setSizeForWidth (width);
    // Resizable by the host; the corner is the editor's own, so that a drag keeps the shape even
    // where the host's sizes do not have to.
    setResizable (true, false);
    addAndMakeVisible (resizeCorner);
    resizeCorner.setAlwaysOnTop (true);
    embeddedWindow.setEnabled (hostSizesTheWindow (pluginProcessor));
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
    cornerConstrainer.setSizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
    // The layout's own size brought within the limits in its own shape: the constrainer hosts
    // see keeps no shape, and would only cut a dimension off.
    const auto ownSize = getLayoutSize();
    if (getWidth() > 0 && getHeight() > 0)
        cornerConstrainer.setBoundsForComponent (this, getBounds().withSize (ownSize.x, ownSize.y), false, false, false, false);
    // A host's window may be larger than 90 % of the display (maximised, or a tiling window
    // manager's): refused, the host and the editor would size each other back and forth.
    if (hostSizesTheWindow (pluginProcessor))
        setResizeLimits (limits.minWidth, limits.minHeight, EditorSizing::unlimitedPixels, EditorSizing::unlimitedPixels);
    else
        setResizeLimits (limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);

    if (const auto size = EditorSizing::fittedSize ({ getWidth(), getHeight() }, browserExpanded, limits, area))
        setSize (size->x, size->y);
    embeddedWindow.refreshHints();
}

void PluginEditor::storeEditorWidth()
{
    const auto width = EditorSizing::panelWidthForHeight (getLayoutHeight());
    if (width <= 0)
        return;
    const juce::ScopedLock sl (pluginProcessor.stateLock);
    pluginProcessor.setStateValue (juce::String (width), StateKeys::width, StateKeys::extraChild);
}

void PluginEditor::setBrowserExpanded (bool expanded)
{
    if (expanded == browserExpanded)
        return;

    const auto height = getLayoutHeight();
    browserExpanded = expanded;
    setAspectRatio (EditorSizing::widthUnits (expanded) / EditorSizing::designHeight);

    // The new shape first, at the height the layout has: the limits below re-constrain the
    // current bounds, and a window still in its old shape would lose height to the new ratio.
    const auto size = EditorSizing::sizeForLayout (height, expanded);
    if (size == juce::Point<int> (getWidth(), getHeight()))
        resized();
    else
        setSize (size.x, size.y);

    fitToDisplay();
}

int PluginEditor::getLayoutHeight() const
{
    return EditorSizing::layoutHeightFor ({ getWidth(), getHeight() }, browserExpanded);
}

void PluginEditor::setAspectRatio (double widthOverHeight)
{
    cornerConstrainer.setFixedAspectRatio (widthOverHeight);
    getConstrainer()->setFixedAspectRatio (hostSizesTheWindow (pluginProcessor) ? 0.0 : widthOverHeight);
}

void PluginEditor::placeResizeCorner()
{
    resizeCorner.setBounds (getWidth() - resizeCornerSize, getHeight() - resizeCornerSize, resizeCornerSize, resizeCornerSize);
}

juce::Point<int> PluginEditor::getLayoutSize() const
{
    return EditorSizing::sizeForLayout (getLayoutHeight(), browserExpanded);
}

void PluginEditor::parentHierarchyChanged()
{
    embeddedWindow.update();
}

void PluginEditor::moved()
{
    checkDisplay();
}

void PluginEditor::checkDisplay()
{
    embeddedWindow.fillHostContainer();
    const auto area = findDisplayArea();
    if (area.has_value() && *area != displayArea)
        fitToDisplay();
}
