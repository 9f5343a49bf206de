#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VXBankBrowser;

/** A transparent layer over the browser's parent that closes the browser when the user clicks
    anywhere else in the editor. Once the browser has closed it stays for guardMs and swallows the rest of
    that click (and a quick second click), so a double click outside does not also press the
    control under the pointer. Message thread. */
class OutsideCatcher : public juce::Component,
                       public juce::Timer
{
public:
    explicit OutsideCatcher (VXBankBrowser& browser);
    ~OutsideCatcher() override;

    void mouseDown (const juce::MouseEvent&) override;
    void visibilityChanged() override;
    bool hitTest (int x, int y) override;
    void timerCallback() override;

    /** A guard is set and now has not passed it. */
    bool isGuardActive (juce::uint32 now) const noexcept;
    /** A guard is set and now is not later than it. */
    bool guardHasTimeLeft (juce::uint32 now) const noexcept;

    VXBankBrowser& browser;
    /** Millisecond-counter time until which clicks are swallowed; 0 = no guard. */
    juce::uint32 guardUntil = 0;

    static constexpr juce::uint32 guardMs = 400;

private:
    void armGuard() noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutsideCatcher)
};
