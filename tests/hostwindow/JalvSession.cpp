#include "hostwindow/JalvSession.h"

#include "support/SpawnPrinting.h"

#include <csignal>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace
{
    const juce::String pluginUri { "https://corvath.audio/plugins/halvessa" };
    const juce::String hostWindowName { "Halvessa" };
    /** A host starting on a loaded machine: GTK, the JACK client, the plug-in and its window.
        Beside the sanitizer build's links, two starts at once once took longer than 30 s. */
    constexpr int startTimeoutMs = 60000;
    constexpr int pollMs = 50;

    /** A window at least this large inside the host window is the plug-in's, not one of GTK's
        helper windows (a 1 x 1 focus window, a 10 x 10 group leader). */
    constexpr int smallestPluginSide = 100;

    /** A program that outlives this after SIGTERM is killed (a JACK server then leaves its
        shared memory behind): a busy machine may take a while to end one cleanly. */
    constexpr int stopTimeoutMs = WaitDeadline::defaultMs;

    /** The deepest large viewable window below the host window: the host's widgets are its
        ancestors, the plug-in's window is the last one down. */
    XWindowProbe::WindowId deepestLargeWindow (const XWindowProbe::WindowInfo& info)
    {
        for (const auto& child : info.children)
            if (child.viewable && child.screenBounds.getWidth() >= smallestPluginSide
                && child.screenBounds.getHeight() >= smallestPluginSide)
                return deepestLargeWindow (child);
        return info.id;
    }
}

JalvSession::Program::~Program()
{
    stop();
}

bool JalvSession::Program::start (const juce::StringArray& arguments, const juce::StringArray& environment)
{
    std::vector<std::string> argumentText, environmentText;
    for (const auto& a : arguments)
        argumentText.push_back (a.toStdString());
    for (char** e = environ; *e != nullptr; ++e)
    {
        const juce::String entry (*e);
        const auto key = entry.upToFirstOccurrenceOf ("=", true, false);
        bool replaced = false;
        for (const auto& own : environment)
            replaced = replaced || own.startsWith (key);
        if (! replaced)
            environmentText.push_back (entry.toStdString());
    }
    for (const auto& own : environment)
        environmentText.push_back (own.toStdString());

    pid = SpawnPrinting::start (std::move (argumentText), std::move (environmentText),
                                output.getFile().getFullPathName().toStdString());
    return pid > 0;
}

bool JalvSession::Program::isRunning()
{
    int status = 0;
    if (pid <= 0 || waitpid (pid, &status, WNOHANG) != 0)
    {
        pid = -1;
        return false;
    }
    return true;
}

juce::String JalvSession::Program::stop()
{
    if (isRunning())
    {
        ::kill (pid, SIGTERM);
        if (! waitFor ([this] { return ! isRunning(); }, stopTimeoutMs))
        {
            ::kill (pid, SIGKILL);
            waitpid (pid, nullptr, 0);
        }
    }
    pid = -1;
    return output.getFile().loadFileAsString();
}

bool JalvSession::Program::quit()
{
    if (isRunning())
        ::kill (pid, SIGINT);
    return waitFor ([this] { return ! isRunning(); }, stopTimeoutMs);
}

JalvSession::JalvSession() = default;

JalvSession::~JalvSession()
{
    stopHost();
    jackServer.stop();
    probe.reset();
    windowManager.stop();
    xServer.stop();
}

juce::String JalvSession::findMissingTool()
{
    for (auto* tool : { "Xvfb", "openbox", "jackd", "jack_wait", "jalv.gtk3", "xdotool", "xprop" })
    {
        bool found = false;
        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
            found = found || juce::File (folder).getChildFile (tool).existsAsFile();
        if (! found)
            return tool;
    }
    return {};
}

juce::StringArray JalvSession::sessionEnvironment() const
{
    // The session's display and JACK server for its programs only, never for this process.
    return { "DISPLAY=" + displayName, "JACK_DEFAULT_SERVER=" + jackName };
}

bool JalvSession::runTool (const juce::StringArray& arguments, int timeoutMs)
{
    juce::StringArray command { "env" };
    command.addArray (sessionEnvironment());
    command.addArray (arguments);
    juce::ChildProcess process;
    return process.start (command, 0) && process.waitForProcessToFinish (timeoutMs) && process.getExitCode() == 0;
}

juce::String JalvSession::toolOutput (const juce::StringArray& arguments, int timeoutMs)
{
    // JUCE reads a child's output until it closes it, however long that takes: a JACK client
    // that meets a server starting or stopping may never answer. coreutils' timeout ends it
    // (and kills it a second later if it is still there), and what it printed until then is
    // the answer.
    const auto seconds = juce::String ((double) timeoutMs / 1000.0, 1);
    juce::StringArray command { "timeout", "-k", "1", seconds, "env" };
    command.addArray (sessionEnvironment());
    command.addArray (arguments);
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut))
        return {};
    return process.readAllProcessOutput();
}

bool JalvSession::waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return condition();
        juce::Thread::sleep (pollMs);
    }
    return true;
}

bool JalvSession::start (juce::String& whyNot)
{
    if (! startServers (whyNot))
        return false;

    auto environment = sessionEnvironment();
    environment.add ("LV2_PATH=" HALVESSA_LV2_FOLDER);
    const auto hostStarted = host.start ({ "jalv.gtk3", pluginUri }, environment);
    const auto shown = hostStarted && waitFor ([this] {
        hostWindow = probe->findTopLevel (hostWindowName);
        pluginWindow = hostWindow != 0 ? findPluginWindow() : 0;
        return pluginWindow != 0 && pluginWindow != hostWindow;
    }, startTimeoutMs);
    if (! shown)
    {
        whyNot = "jalv showed no plug-in window: " + stopHost();
        return false;
    }
    // GTK lays its window out once more after the plug-in's window first shows.
    waitFor ([this] { return getHostClientArea().contains (probe->getScreenBounds (pluginWindow)); }, startTimeoutMs);
    return true;
}

bool JalvSession::startServers (juce::String& whyNot)
{
    // Xvfb picks a free display itself and names it on a line of its own, after any complaints
    // about the displays it found taken.
    juce::String number;
    const auto named = [this, &number] {
        for (const auto& line : juce::StringArray::fromLines (xServer.getOutput().loadFileAsString()))
            if (line.isNotEmpty() && line.containsOnly ("0123456789"))
                number = line;
        return number.isNotEmpty();
    };
    if (! xServer.start ({ "Xvfb", "-displayfd", "1", "-screen", "0", "1920x1300x24", "-nolisten", "tcp" }, {})
        || ! waitFor (named, startTimeoutMs))
    {
        whyNot = "Xvfb did not start: " + xServer.stop();
        return false;
    }
    displayName = ":" + number;
    // One name per display: a server left behind by a run that crashed is taken over, not added to.
    jackName = "halvessa-test-" + number;

    const auto wmRunning = windowManager.start ({ "openbox" }, sessionEnvironment())
                        && waitFor ([this] { return runTool ({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }); }, startTimeoutMs);
    if (! wmRunning)
    {
        whyNot = "openbox did not start on " + displayName + ": " + windowManager.stop();
        return false;
    }

    if (! startJackServer (whyNot))
        return false;
    probe = std::make_unique<XWindowProbe> (displayName);
    return true;
}

bool JalvSession::startJackServer (juce::String& whyNot)
{
    // Asked while it starts, a JACK server can drop the asking client and stop: it is only
    // checked on (a check is not a client), every few tens of milliseconds until it runs.
    const auto jackRunning = [this] { return toolOutput ({ "jack_wait", "-s", jackName, "-c" }).trim() == "running"; };
    if (! jackServer.start ({ "jackd", "--no-realtime", "-n", jackName, "-d", "dummy", "-r", "48000", "-p", "1024" }, sessionEnvironment())
        || ! waitFor (jackRunning, startTimeoutMs))
    {
        whyNot = "the JACK server did not start: " + jackServer.stop();
        return false;
    }
    return true;
}

void JalvSession::stopJackServer()
{
    jackServer.stop();
}

XWindowProbe::WindowId JalvSession::findPluginWindow()
{
    return deepestLargeWindow (probe->describe (hostWindow));
}

juce::Rectangle<int> JalvSession::getHostClientArea()
{
    // jalv's menu bar sits above the socket that holds the plug-in: the socket is the plug-in
    // window's nearest large ancestor below the host window.
    const auto host = probe->describe (hostWindow);
    auto area = host.screenBounds;
    const XWindowProbe::WindowInfo* level = &host;
    while (level != nullptr)
    {
        const XWindowProbe::WindowInfo* next = nullptr;
        for (const auto& child : level->children)
            if (child.viewable && child.screenBounds.getWidth() >= smallestPluginSide && child.screenBounds.getHeight() >= smallestPluginSide)
                next = &child;
        if (next == nullptr || next->id == pluginWindow)
            break;
        area = area.getIntersection (next->screenBounds);
        level = next;
    }
    return area;
}

bool JalvSession::click (juce::Point<int> at)
{
    return click (pluginWindow, at);
}

bool JalvSession::click (XWindowProbe::WindowId window, juce::Point<int> at)
{
    return runTool ({ "xdotool", "mousemove", "--window", juce::String ((juce::int64) window), juce::String (at.x), juce::String (at.y),
                      "click", "1" });
}

bool JalvSession::key (const juce::String& keyName)
{
    return runTool ({ "xdotool", "key", keyName });
}

bool JalvSession::type (const juce::String& text)
{
    return runTool ({ "xdotool", "type", "--delay", "40", text });
}

bool JalvSession::resizeHostWindow (int width, int height)
{
    return runTool ({ "xdotool", "windowsize", juce::String ((juce::int64) hostWindow), juce::String (width), juce::String (height) });
}

juce::String JalvSession::stopHost()
{
    return host.stop();
}
