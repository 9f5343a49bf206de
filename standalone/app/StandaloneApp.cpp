// The standalone app: JUCE's standalone application with the app's own window
// (StandaloneWindow). Compiled into the Standalone target only, which tells JUCE's wrapper that
// the application class is the app's own (JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP).
#include "standalone/StandaloneSettings.h"
#include "standalone/app/StandaloneWindow.h"

namespace
{
class StandaloneApp : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        settings = StandaloneSettings::open (getApplicationName());
        mainWindow = std::make_unique<StandaloneWindow> (getApplicationName(), settings.get());
        mainWindow->setVisible (true);
    }

    void shutdown() override
    {
        mainWindow = nullptr;
        if (settings != nullptr)
            settings->saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        // Open dialogs close first; the quit comes back once they are gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (quitRetryMs, [] {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    static constexpr int quitRetryMs = 100;

    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<StandaloneWindow> mainWindow;
};
}

START_JUCE_APPLICATION (StandaloneApp)
