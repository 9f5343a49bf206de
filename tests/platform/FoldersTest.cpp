#include <gtest/gtest.h>

#include "platform/Folders.h"

#include <cstdlib>

namespace
{
/** Sets an environment variable for one test and restores it after. */
class ScopedEnv
{
public:
    ScopedEnv (const char* name, const char* value) : variable (name)
    {
        if (const char* old = std::getenv (name))
            previous = old, hadValue = true;
        value != nullptr ? ::setenv (name, value, 1) : ::unsetenv (name);
    }
    ~ScopedEnv() { hadValue ? ::setenv (variable, previous.c_str(), 1) : ::unsetenv (variable); }

private:
    const char* variable;
    std::string previous;
    bool hadValue = false;
};

TEST (Folders, SettingsFollowXdgConfigHome)
{
    ScopedEnv env ("XDG_CONFIG_HOME", "/tmp/some-config");
    EXPECT_EQ (Platform::getUserConfigFolder(), juce::File ("/tmp/some-config"));
}

TEST (Folders, SettingsFallBackToDotConfigWhenTheVariableIsUnsetOrRelative)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    {
        ScopedEnv env ("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ (Platform::getUserConfigFolder(), home.getChildFile (".config"));
    }
    {
        ScopedEnv env ("XDG_CONFIG_HOME", "relative/config");
        EXPECT_EQ (Platform::getUserConfigFolder(), home.getChildFile (".config"));
    }
}

TEST (Folders, DocumentsIsAnAbsoluteFolderUnderTheTestHome)
{
    const auto documents = Platform::getDocumentsFolder();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_TRUE (documents.isAChildOf (home)) << documents.getFullPathName();
}
}
