#include <gtest/gtest.h>

#include "MenuDescription.h"
#include "bank/ContextMenus.h"

namespace
{
using namespace ContextMenus;

struct PresetMenuCase
{
    const char* name;
    PresetMenuContext context;
    juce::StringArray expected;
};

class PresetMenu : public ::testing::TestWithParam<PresetMenuCase> {};

TEST_P (PresetMenu, OffersWhatTheClickAllows)
{
    EXPECT_EQ (describeMenu (buildPresetMenuItems (GetParam().context)), GetParam().expected);
}

const juce::StringArray everythingOnInFolderView {
    "# Warm Glue", "1 Load preset", "---", "2 Save here...", "3 Rename...", "7 Edit description and tags...",
    "8 Tags", "4 Delete", "---", "6 Save these settings as the startup default", "---", "5 Show in File Manager" };

const juce::StringArray searchRowWithoutSaveHere {
    "# Warm Glue", "1 Load preset", "---", "2 Save here... [off]", "3 Rename...", "7 Edit description and tags...",
    "8 Tags", "4 Delete", "---", "6 Save these settings as the startup default", "---", "5 Show in File Manager" };

juce::StringArray emptyAreaMenu (const juce::String& header, bool saveHere)
{
    return { "# " + header, "1 Load preset [off]", "---", juce::String ("2 Save here...") + (saveHere ? "" : " [off]"),
             "3 Rename... [off]", "7 Edit description and tags... [off]", "8 Tags [off]", "4 Delete [off]", "---",
             "6 Save these settings as the startup default", "---", "5 Show in File Manager" };
}

INSTANTIATE_TEST_SUITE_P (ContextMenus, PresetMenu, ::testing::Values (
    PresetMenuCase { "PresetRowInAFolder", { View::folder, true, "Warm Glue", "Bus" }, everythingOnInFolderView },
    PresetMenuCase { "PresetRowInFavorites", { View::favourites, true, "Warm Glue", "Bus" }, searchRowWithoutSaveHere },
    PresetMenuCase { "PresetRowInSearch", { View::search, true, "Warm Glue", "Bus" }, searchRowWithoutSaveHere },
    PresetMenuCase { "EmptyAreaOfAFolder", { View::folder, false, {}, "Bus" }, emptyAreaMenu ("Bus", true) },
    PresetMenuCase { "EmptyAreaOfFavorites", { View::favourites, false, {}, "Bus" }, emptyAreaMenu ("Favorites", false) },
    PresetMenuCase { "EmptyAreaOfSearch", { View::search, false, {}, "Bus" }, emptyAreaMenu ("Search", false) }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

TEST (FolderMenu, ViewRowsOfferOnlyTheBank)
{
    EXPECT_EQ (describeMenu (buildViewRowMenuItems (true)), (juce::StringArray { "# Favorites", "4 Show preset bank in File Manager" }));
    EXPECT_EQ (describeMenu (buildViewRowMenuItems (false)), (juce::StringArray { "# Search", "4 Show preset bank in File Manager" }));
}

TEST (FolderMenu, RootAndEmptyAreaOfferANewFolderAndTheBank)
{
    EXPECT_EQ (describeMenu (buildFolderMenuItems (false, {}, 0)),
               (juce::StringArray { "# Preset bank", "1 New folder...", "---", "4 Show in File Manager" }));
}

TEST (FolderMenu, AFolderNamesItsPresetCountOnDelete)
{
    EXPECT_EQ (describeMenu (buildFolderMenuItems (true, "Drums", 1)),
               (juce::StringArray { "# Drums", "1 New folder...", "2 Rename folder...", "3 Delete folder (1 presets)...",
                                    "---", "4 Show in File Manager" }));
    EXPECT_EQ (describeMenu (buildFolderMenuItems (true, "Empty", 0))[3], "3 Delete folder...");
    EXPECT_EQ (describeMenu (buildFolderMenuItems (true, "Pads", 812))[3], "3 Delete folder (812 presets)...");
}
}
