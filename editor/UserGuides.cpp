#include "editor/UserGuides.h"

#include "core/ParameterIds.h"

namespace UserGuides
{
const juce::String quickGuideAddress { "https://corvath.audio/halvessa/quick-guide" };

const std::array<const char*, numGuides>& suffixes()
{
    static const std::array<const char*, numGuides> table {
        "EN.pdf", "FR.pdf", "DE.pdf", "IT.pdf", "ES.pdf", "JA.pdf", "ZH.pdf",
        "EN_D.pdf", "FR_D.pdf", "DE_D.pdf", "IT_D.pdf", "ES_D.pdf", "JA_D.pdf", "ZH_D.pdf"
    };
    return table;
}

Paths buildPaths (const juce::File& documentsFolder)
{
    Paths paths;
    if (documentsFolder == juce::File())
        return paths;

    const auto folder = documentsFolder.getChildFile (ProductInfo::companyName)
                                       .getChildFile (ProductInfo::productName)
                                       .getChildFile ("User Guides");
    for (size_t i = 0; i < paths.size(); ++i)
        paths[i] = folder.getChildFile (ProductInfo::productName + " User Guide-" + suffixes()[i]).getFullPathName();
    return paths;
}

int pathIndexForMenuId (int menuId) noexcept
{
    // Menu ids 5..11 are the printable guides, 12..18 the dark ones, each group in the order
    // ZH EN FR DE IT JA ES; the files are numbered EN FR DE IT ES JA ZH.
    static constexpr std::array<int, numGuides> indexById { 6, 0, 1, 2, 3, 5, 4, 13, 7, 8, 9, 10, 12, 11 };
    constexpr int firstGuideId = 5;
    const auto slot = menuId - firstGuideId;
    return (slot >= 0 && slot < numGuides) ? indexById[(size_t) slot] : -1;
}
}
