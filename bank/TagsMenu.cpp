/*
 * Builds the tags menu of one preset and works out what ticking or unticking a tag in it does.
 * build fills the menu through TagLister: first the preset's own tags, ticked, then the bank's
 * tags not already listed, until the tag limit is reached. Each item is labelled with the count
 * the bank gives for its folded form. The menu's tags array keeps the order of the item ids, which
 * is how getChosenTag maps a chosen id back to a tag. toggle turns that tag into the list to
 * write, and describeToggle and describeWriteFailure word the resulting status.
 */
#include "bank/TagsMenu.h"

#include "core/storage/SearchText.h"
#include "core/storage/TextRules.h"

#include <unordered_map>

namespace TagsMenu
{
namespace
{
    using Item = InlineMenu::Item;

    constexpr const char* unreadableItemText = "(could not read that preset)";

    /** Adds tag items while there is room and remembers what was added, folded. */
    class TagLister
    {
    public:
        // emplace keeps the first count when two bank rows share a folded key.
        TagLister (Menu& m, const std::vector<BankTag>& bankTags) : menu (m)
        {
            for (const auto& row : bankTags)
                countOfFolded.emplace (row.folded, row.count);
        }

        bool hasRoom() const { return menu.tags.size() < storage::TextLimits::maxTags; }
        bool isListed (const juce::String& folded) const { return listedFolded.contains (folded); }

        void add (const juce::String& tag, const juce::String& folded, bool ticked)
        {
            const auto found = countOfFolded.find (folded);
            const auto count = found != countOfFolded.end() ? found->second : 0;
            // The id is tagIdBase plus the index this tag gets in menu.tags on the next line,
            // which getChosenTag reverses. A tag the bank does not know shows a count of 0.
            menu.items.emplace_back (tagIdBase + menu.tags.size(), tag + "  (" + juce::String (count) + ")", true, ticked);
            menu.tags.add (tag);
            listedFolded.add (folded);
        }

    private:
        Menu& menu;
        std::unordered_map<juce::String, int> countOfFolded;
        juce::StringArray listedFolded;
    };
}

Menu build (const juce::String& presetName, const juce::StringArray* presetTags, const std::vector<BankTag>& bankTags)
{
    Menu menu;
    menu.items.push_back (Item::header (presetName + " - tags"));

    // An unreadable preset gets one disabled line and no "New tag..." entry, so nothing can be
    // written to it.
    if (presetTags == nullptr)
    {
        menu.items.emplace_back (0, unreadableItemText, false);
        return menu;
    }

    TagLister lister (menu, bankTags);
    // A file written elsewhere may hold more tags than the rules allow: its first ones show.
    for (const auto& tag : *presetTags)
    {
        if (! lister.hasRoom())
            break;
        // Own tags are recorded folded, so the bank loop below does not list again a tag that
        // differs only in how it folds.
        lister.add (tag, storage::foldForSearch (tag), true);
    }

    for (const auto& row : bankTags)
    {
        if (! lister.hasRoom())
            break;
        if (! lister.isListed (row.folded))
            lister.add (row.display, row.folded, false);
    }

    menu.items.push_back (Item::separator());
    menu.items.emplace_back (detailsPanelId, "New tag...");
    // Shown when the menu lists fewer tags than the bank holds, for instance when the tag limit
    // cut the bank's tags short.
    if (menu.tags.size() < (int) bankTags.size())
        menu.items.emplace_back (detailsPanelId, "More tags... (" + juce::String ((int) bankTags.size()) + " in the bank)");
    return menu;
}

juce::String getChosenTag (const Menu& menu, int id)
{
    // Ids below tagIdBase, such as detailsPanelId (1), give a negative k and so an empty tag.
    const auto k = id - tagIdBase;
    return juce::isPositiveAndBelow (k, menu.tags.size()) ? menu.tags[k] : juce::String();
}

Toggle toggle (const juce::StringArray& presetTags, const juce::String& tag)
{
    Toggle result;
    result.tags = presetTags;

    int found = -1;
    // Stops at the first match ignoring case, so removal takes out the stored spelling and only
    // one entry.
    for (int i = 0; i < presetTags.size() && found < 0; ++i)
        if (presetTags[i].equalsIgnoreCase (tag))
            found = i;

    result.adding = found < 0;
    if (! result.adding)
    {
        result.tags.remove (found);
        return result;
    }

    // Only an added tag is checked; removing one is never refused.
    if (const auto problem = storage::validateTag (tag); problem.isNotEmpty())
    {
        result.error = storage::capitaliseFirst (problem);
        return result;
    }

    result.tags.add (tag);
    // The whole joined list is checked too, because a tag that passes on its own can still take
    // the list past the rules. result.tags already holds the new tag here, so callers must go by
    // error.
    if (const auto problem = storage::validateTagList (storage::joinTags (result.tags)); problem.isNotEmpty())
        result.error = storage::capitaliseFirst (problem);
    return result;
}

StatusMessage describeToggle (const juce::String& tag, bool added, const juce::String& presetName)
{
    return StatusMessage::ofQuotedName (tag) + (added ? " added to " : " removed from ") + StatusMessage::ofQuotedName (presetName) + ".";
}

StatusMessage describeWriteFailure (const juce::String& presetName, const juce::String& reason)
{
    return "Could not update the tags of " + StatusMessage::ofQuotedName (presetName) + ": " + reason + ".";
}
}
