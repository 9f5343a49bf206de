#pragma once

#include "hostwindow/ArdourLikeRunLoop.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <vector>

/** The built VST3 in a Linux host as small as a window test needs, built as Ardour 7 builds its
    own where that matters: the bundle's module opened with dlopen; each instance's component
    and edit controller connected to each other directly; each editor attached to an X window of
    the host's own connection (an embedding window inside a top-level window, as a GTK socket
    is); one run loop lent to every editor's frame (ArdourLikeRunLoop); an instance removed as
    Ardour deletes a processor whose window is open: its editor first (removed, no frame,
    released), then the instance. Nothing of the plug-in runs between pumps of the loop.

    Top-level windows are placed side by side, left to right, unmanaged, so a click lands where
    the test says. The host plays the window manager's and its toolkit's part in a click as
    openbox and GTK do: a click into a window that is not the active one is caught first (a
    passive grab), the window is raised and activated, the plug-in's window gets XEmbed's
    activation and focus messages (the one active before, their opposites), and then the click is
    let through to the window under the pointer. Test thread only (the plug-in's host thread). */
class Vst3Host
{
public:
    struct Instance;
    using WindowId = unsigned long;

    /** What the instance's controller told the host: one performEdit. */
    struct Edit
    {
        unsigned int parameter = 0;
        double normalised = 0.0;
    };

    explicit Vst3Host (const juce::File& bundle);
    ~Vst3Host();

    /** Empty while everything worked so far; else what failed. */
    const juce::String& getError() const { return error; }

    /** A new instance, initialised and active; nullptr when that failed (getError says why). */
    Instance* addInstance();
    /** Closes the instance's editor (if open) and deletes the instance. */
    void removeInstance (Instance*);

    /** Creates the instance's editor and attaches it to a new host window, at the size it asks for. */
    bool openEditor (Instance&);
    /** Tells the editor it was removed, takes its frame and releases it, then destroys the host
        window (if still there). */
    void closeEditor (Instance&);
    /** Destroys the host's windows of the editor (and so the plug-in's window inside) without
        telling the plug-in, as a host whose window closes may do before it removes the view. */
    void destroyHostWindow (Instance&);

    /** The window the editor was attached to, and the plug-in's own window inside it (0 when
        there is none). */
    WindowId getEmbeddingWindow (const Instance&) const;
    WindowId getPluginWindow (const Instance&);

    /** Sends the plug-in's window an XEmbed message (XEMBED_FOCUS_IN is 4, ...). */
    void sendXEmbed (Instance&, long message, long detail = 0, long data1 = 0);

    /** What the host window shows (it must be mapped). */
    juce::Image capture (const Instance&);

    /** The id of the parameter with this title, or -1. */
    long findParameter (Instance&, const juce::String& title);
    const std::vector<Edit>& getEdits (const Instance&) const;

    /** Serves the run loop, and the host's own X events, for the time. */
    void pump (int milliseconds);
    /** Serves it until the condition holds or the time is up. */
    bool pumpUntil (const std::function<bool()>& condition, int timeoutMs);

    /** Makes X errors end the process, as a host's X error handler does (GTK's does, after
        printing the error): the message names the error and the request, then the process
        exits with hostErrorExitCode. Installed once, before any plug-in window exists, as a
        host installs its handler at start. */
    static void installHostErrorHandler();
    static constexpr int hostErrorExitCode = 3;
    static constexpr const char* hostErrorMessage = "An X error reached the host's error handler";

private:
    struct Module;
    struct HostParts;

    ArdourLikeRunLoop runLoop;
    std::unique_ptr<Module> module;
    std::unique_ptr<HostParts> parts;
    void serveHostEvents();
    void activate (Instance&, unsigned long time);

    std::vector<std::unique_ptr<Instance>> instances;
    Instance* active = nullptr;
    int nextWindowX = 0;
    juce::String error;

    JUCE_DECLARE_NON_COPYABLE (Vst3Host)
};
