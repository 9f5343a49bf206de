#include "BrowserTestSupport.h"

#include "BankTestTree.h"

#include "core/ParameterIds.h"
#include "core/PluginProcessor.h"
#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "core/storage/PresetFile.h"
#include "support/StorageTestSupport.h"
#include "support/TestHelpers.h"

namespace BrowserTest
{
namespace
{
    void clearStorage()
    {
        ScratchFolder::emptyFolder (storage::getBankRoot());
        storage::getGlobalSettingsFile().deleteFile();
    }
}

juce::File bankRoot()
{
    return storage::getBankRoot();
}

juce::File writePreset (const juce::String& relativePath, float ratio, const juce::String& description,
                        const juce::StringArray& tags)
{
    PresetSnapshot snapshot;
    snapshot.description = description;
    snapshot.tags = tags;
    snapshot.values[ParameterIds::ratio] = ratio;
    return StorageTest::writePreset (TestHelpers::below (bankRoot(), relativePath), snapshot);
}

juce::File writeFile (const juce::String& relativePath, const juce::String& text)
{
    return BankTest::writeText (TestHelpers::below (bankRoot(), relativePath), text);
}

juce::StringArray relativePaths (const juce::Array<juce::File>& files)
{
    juce::StringArray paths;
    for (const auto& f : files)
        paths.add (storage::getBankRelativePath (f));
    return paths;
}

juce::MouseEvent makeMouseEvent (juce::Component& component, juce::Point<int> position, bool rightButton, juce::Time pressTime)
{
    const auto mods = juce::ModifierKeys (rightButton ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
    const auto p = position.toFloat();
    return { juce::Desktop::getInstance().getMainMouseSource(), p, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, pressTime, p, pressTime, 1, false };
}

void Fixture::SetUp()
{
    clearStorage();
    processor = TestHelpers::makeProcessor();
}

void Fixture::TearDown()
{
    runCaughtPasses();
    browser.reset();
    processor.reset();
    clearStorage();
}

VXBankBrowser& Fixture::makeBrowser()
{
    runCaughtPasses();
    browser.reset();

    FingerprintThread::Seams seams;
    seams.launch = [this] (std::function<void()> pass)
    {
        ++passesStarted;
        caughtPasses.push_back (std::move (pass));
        return true;
    };
    browser = std::make_unique<VXBankBrowser> (*processor, std::move (seams));
    return *browser;
}

VXBankBrowser& Fixture::makeShownBrowser()
{
    auto& b = makeBrowser();
    b.setBounds (0, 0, 720, 577);
    b.setShown (true);
    b.stopTimer();
    runCaughtPasses();
    return b;
}

void Fixture::runCaughtPasses()
{
    auto passes = std::move (caughtPasses);
    caughtPasses.clear();
    for (auto& pass : passes)
        pass();
    TestHelpers::pumpMessages (20);
}

float Fixture::ratio() const
{
    return TestHelpers::plain (*processor, ParameterIds::ratio);
}
}
