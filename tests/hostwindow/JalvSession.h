#pragma once

#include "hostwindow/XWindowProbe.h"
#include "support/WaitDeadline.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The built LV2 in a real host: jalv.gtk3 (Debian's jalv, whose suil X11-in-GTK wrapper is the
    one GTK hosts such as Ardour embed plug-in windows with) on an X display of the session's own
    with a window manager that leaves windows at the size they ask for (openbox), and a private
    JACK server with the dummy driver. Everything is stopped again on destruction.

    The host runs with the test process's HOME, so the bank and settings it writes are the
    test's temporary ones. Events are real X events sent with xdotool on the session's display. */
class JalvSession
{
public:
    JalvSession();
    ~JalvSession();

    /** What is missing on this machine (a program), or empty when the session can run. */
    static juce::String findMissingTool();

    /** Starts everything and waits until the plug-in's window shows in the host window. */
    bool start (juce::String& whyNot);

    /** Starts the display, its window manager and the JACK server only, for a program other than
        the host (started with getEnvironment()). */
    bool startServers (juce::String& whyNot);

    /** Stops the JACK server as a user would (SIGTERM): its clients are told it shut down. */
    void stopJackServer();
    /** Starts the JACK server (again, under the same name) and waits until it runs. */
    bool startJackServer (juce::String& whyNot);

    /** The session's display and JACK server, for a program of the session's own. */
    juce::StringArray getEnvironment() const { return sessionEnvironment(); }

    /** What a command-line tool run on the session's display and JACK server printed, within
        timeoutMs (it is ended then). */
    juce::String toolOutput (const juce::StringArray& arguments, int timeoutMs = WaitDeadline::defaultMs);

    juce::String getDisplayName() const { return displayName; }
    XWindowProbe& getProbe() { return *probe; }

    /** jalv's top-level window, and the plug-in's own window inside it. */
    XWindowProbe::WindowId getHostWindow() const { return hostWindow; }
    XWindowProbe::WindowId getPluginWindow() const { return pluginWindow; }

    /** The part of the host window below its menu, where the plug-in's window lives. */
    juce::Rectangle<int> getHostClientArea();

    /** Real pointer and key events; positions are in the plug-in window's pixels. */
    bool click (juce::Point<int> inPluginWindow);
    /** A click in any window of the session's display, at a position in its pixels. */
    bool click (XWindowProbe::WindowId window, juce::Point<int> inWindow);
    bool key (const juce::String& keyName);
    bool type (const juce::String& text);

    /** Resizes the host's window as a user would, through the window manager. */
    bool resizeHostWindow (int width, int height);

    /** Waits (without a message loop: the host is another process) until the condition holds. */
    static bool waitFor (const std::function<bool()>& condition, int timeoutMs = WaitDeadline::defaultMs);

    /** Closes the host and returns what it printed (jalv's and suil's messages, GTK's warnings). */
    juce::String stopHost();

    /** A program of the session: started with the session's display and JACK server, its
        output in a file, stopped with SIGTERM (a JACK server killed outright leaves its shared
        memory behind, and the machine runs out of server slots). */
    class Program
    {
    public:
        ~Program();
        bool start (const juce::StringArray& arguments, const juce::StringArray& environment);
        bool isRunning();
        /** Stops the program; what it printed. */
        juce::String stop();
        /** Quits the program as Ctrl+C in its terminal does: a JUCE app quits as from its own
            window, saving its settings. True once it has ended. */
        bool quit();
        juce::File getOutput() const { return output.getFile(); }

    private:
        int pid = -1;
        juce::TemporaryFile output;
    };

private:
    bool runTool (const juce::StringArray& arguments, int timeoutMs = WaitDeadline::defaultMs);
    juce::StringArray sessionEnvironment() const;
    XWindowProbe::WindowId findPluginWindow();

    juce::String displayName, jackName;
    Program xServer, windowManager, jackServer, host;
    std::unique_ptr<XWindowProbe> probe;
    XWindowProbe::WindowId hostWindow = 0, pluginWindow = 0;
};
