#include "support/EditorTestSupport.h"

#include "core/ParameterIds.h"
#include "core/storage/BankFolder.h"
#include "core/storage/GlobalSettings.h"
#include "platform/DefaultOpener.h"
#include "support/GuiHarness.h"
#include "support/TestHelpers.h"

namespace EditorTest
{
FakeOpener::FakeOpener()
{
    // The launcher reports success without opening anything. It captures this, so the FakeOpener
    // must outlive any launch the editor makes while it is installed.
    Platform::setUriLauncher ([this] (const juce::String& uri) {
        launched.add (uri);
        return true;
    });
}

FakeOpener::~FakeOpener()
{
    Platform::setUriLauncher ({});
}

void EditorFixture::SetUp()
{
    CleanStorage::SetUp();
    // The mode is set again in TearDown so a value one test changes does not carry into the next.
    storage::setTooltipMode (1);
    processor = TestHelpers::makeProcessor();
}

void EditorFixture::TearDown()
{
    processor.reset();
    storage::setTooltipMode (1);
    CleanStorage::TearDown();
}

void DesktopEditorFixture::SetUp()
{
    // The skip comes before EditorFixture::SetUp, so a skipped test makes no processor.
    if (! GuiHarness::isAvailable())
        GTEST_SKIP() << "no display: run under tools/with-display.sh";
    EditorFixture::SetUp();
    // Set after the base SetUp and before any editor is opened, so makeServices leaves the
    // desktop's own display lookup and warning in place.
    useDesktop = true;
}

EditorServices EditorFixture::makeServices()
{
    EditorServices services;
    if (! useDesktop)
    {
        // The lambda reads display when called, so a test may change display after the editor is
        // opened.
        services.findDisplayArea = [this] (const juce::Component&) { return display; };
        services.showMissingFileWarning = [this] { ++missingFileWarnings; };
    }
    return services;
}

std::unique_ptr<PluginEditor> EditorFixture::openEditorWithBank()
{
    browser = nullptr;
    bar = nullptr;
    return std::make_unique<PluginEditor> (*processor, makeServices());
}

std::unique_ptr<PluginEditor> EditorFixture::openEditor (bool withBank)
{
    auto services = makeServices();
    browser = nullptr;
    bar = nullptr;
    if (withBank)
    {
        // browser and bar point into objects the editor owns, and are valid only while that editor
        // lives.
        services.makeBankBrowser = [this] (PluginProcessor&) {
            auto made = std::make_unique<FakeBrowser>();
            browser = made.get();
            return std::unique_ptr<BankBrowserBase> (std::move (made));
        };
        services.makeBankBar = [this] (PluginProcessor&, BankBrowserBase*) {
            auto made = std::make_unique<FakeBar>();
            bar = made.get();
            return std::unique_ptr<BankBarBase> (std::move (made));
        };
    }
    else
    {
        services.makeBankBrowser = nullptr;
        services.makeBankBar = nullptr;
    }
    return std::make_unique<PluginEditor> (*processor, std::move (services));
}

juce::String EditorFixture::storedWidth()
{
    // The state is read under stateLock, the same lock setStoredWidth takes to write it.
    const juce::ScopedLock sl (processor->stateLock);
    return processor->getStateValue (StateKeys::width, StateKeys::extraChild);
}

void EditorFixture::setStoredWidth (const juce::String& width)
{
    const juce::ScopedLock sl (processor->stateLock);
    processor->setStateValue (width, StateKeys::width, StateKeys::extraChild);
}

// The press is at position, with the mouse-down at the same place and time. It has one click, is
// not a drag, and the component is both its event and its originating component.
juce::MouseEvent makePress (juce::Component& component, juce::Point<int> position)
{
    const auto now = juce::Time::getCurrentTime();
    const auto p = position.toFloat();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, p, now, 1, false);
}
}
