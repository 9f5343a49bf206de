// The about window: shown over a blurred, veiled picture of the editor while the panel, the
// menu button, the browser and the bar are hidden; any press outside its link closes it.

#include "editor/PluginEditor.h"

namespace
{
    constexpr int blurKernelSize = 7;
    constexpr float blurRadius = 3.0f;
}

void PluginEditor::toggleVersionWindow()
{
    takeSnapshot();
    versionWindow.setVisible (versionWindow.showRequested != 0);
    showMainPanel (versionWindow.showRequested == 0);
    versionWindow.showRequested = 1; // timer 4 shows it and hides the panel
}

void PluginEditor::takeSnapshot()
{
    overlaySnapshot = createComponentSnapshot (getLocalBounds(), true, 1.0f);
    if (! overlaySnapshot.isValid())
        return;

    juce::ImageConvolutionKernel kernel (blurKernelSize);
    kernel.createGaussianBlur (blurRadius);
    kernel.applyToImage (overlaySnapshot, overlaySnapshot, overlaySnapshot.getBounds());
}

void PluginEditor::showMainPanel (bool show)
{
    menuButton.setVisible (show);
    panel.setVisible (show);
    if (! show)
        inlineMenu.dismiss();

    if (bankBrowser != nullptr)
    {
        if (show && browserWasOpen)
        {
            browserWasOpen = false;
            bankBrowser->setVisible (true);
        }
        else if (! show && bankBrowser->isVisible())
        {
            bankBrowser->setVisible (false);
            browserWasOpen = true;
        }
    }

    if (bankBar != nullptr)
        bankBar->setVisible (show);
    repaint();
}

bool PluginEditor::isOverlayOpen() const
{
    return versionWindow.showRequested != 0
        || (bankBrowser != nullptr && bankBrowser->isVisible())
        || inlineMenu.isVisible();
}
