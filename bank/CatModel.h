#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VXBankBrowser;

/** The folder list's model: Favorites, Search, then the bank's folders. The rows belong to the
    browser, which this only forwards to; with no browser set every call does nothing. Message
    thread. */
class CatModel : public juce::ListBoxModel
{
public:
    CatModel() = default;
    ~CatModel() override { browser = nullptr; }

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void backgroundClicked (const juce::MouseEvent&) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

    VXBankBrowser* browser = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatModel)
};
