#include "support/GuiHarness.h"

#include "support/GuiTrace.h"

#include <dlfcn.h>

namespace GuiHarness
{
namespace
{
    constexpr int pumpSliceMs = 5;
    constexpr int settleMs = 60;          // lets JUCE read and dispatch the X events just sent
    constexpr int showTimeoutMs = defaultTimeoutMs;
    constexpr int dragSteps = 6;
    constexpr int moveRetryMs = 2000;

    /** A host installs an X error handler of its own; JUCE installs one only in a standalone
        app. Without one, Xlib's default handler ends the test process on the harmless BadWindow
        a query gets when the window manager drops a frame (a dialog closing) at that moment. */
    void tolerateXErrorsAsAHostDoes()
    {
        static const bool installed = []
        {
            using Handler = int (*) (void*, void*);
            using SetHandler = Handler (*) (Handler);
            auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
            if (x11 == nullptr)
                return false;
            auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler"));
            if (set != nullptr)
                set ([] (void*, void*) { return 0; });
            dlclose (x11);
            return set != nullptr;
        }();
        juce::ignoreUnused (installed);
    }

    juce::File findOnPath (const juce::String& program)
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin");
        for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
        {
            const auto candidate = juce::File::createFileWithoutCheckingPath (folder).getChildFile (program);
            if (candidate.existsAsFile())
                return candidate;
        }
        return {};
    }

    /** Runs a program with an argument vector while the message loop keeps running; its exit
        code and standard output. */
    bool runProgram (const juce::String& program, const juce::StringArray& arguments, int timeoutMs, juce::String& output)
    {
        output.clear();
        juce::StringArray command { findOnPath (program).getFullPathName() };
        command.addArray (arguments);

        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return false;

        // Some xdotool commands wait for the window to react (activation, focus), and the window
        // must go on answering the X server meanwhile.
        const auto start = juce::Time::getMillisecondCounter();
        while (process.isRunning())
        {
            if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            {
                process.kill();
                output = "timed out: " + command.joinIntoString (" ");
                return false;
            }
            pump (pumpSliceMs);
        }
        output = process.readAllProcessOutput();
        if (process.getExitCode() != 0)
            output = command.joinIntoString (" ") + " exited with " + juce::String (process.getExitCode()) + ": " + output;
        return process.getExitCode() == 0;
    }
}

bool isAvailable()
{
    return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
        && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr
        && findOnPath ("xdotool").existsAsFile() && findOnPath ("xprop").existsAsFile();
}

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void settle()
{
    constexpr int sliceMs = 50, lateMs = 150, giveUpMs = 20000;
    const auto start = juce::Time::getMillisecondCounter();
    for (;;)
    {
        const auto before = juce::Time::getMillisecondCounter();
        pump (sliceMs);
        const auto now = juce::Time::getMillisecondCounter();
        if (now - before < (juce::uint32) lateMs || now - start > (juce::uint32) giveUpMs)
            return;
    }
}

bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) timeoutMs)
            return condition();
        pump (pumpSliceMs);
    }
    return true;
}

//==============================================================================
DesktopWindow::DesktopWindow (juce::Component& contentToShow, juce::Point<int> topLeft)
    : content (contentToShow)
{
    content.setTopLeftPosition (topLeft);
    content.setVisible (false);
    content.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    tolerateXErrorsAsAHostDoes(); // JUCE has loaded Xlib by now

    // The window manager of the test display (matchbox) fills the screen with every normal
    // window; a dialog keeps the size it asks for, as a desktop's window manager would. The
    // type must be set before the window is mapped.
    juce::String ignored;
    const bool typed = runProgram ("xprop", { "-id", juce::String (getWindowId()), "-f", "_NET_WM_WINDOW_TYPE", "32a",
                                              "-set", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG" },
                                   showTimeoutMs, ignored);
    // The pointer stays where the previous test left it: parked in the display's far corner, it
    // cannot hover a control of the new window before the test moves it on purpose.
    XInput input;
    input.run ({ "mousemove", "1919", "1299" });
    content.setVisible (true);

    ready = typed && waitFor ([this] { return content.isShowing() && content.getPeer() != nullptr; }, showTimeoutMs)
         && input.run ({ "windowactivate", "--sync", juce::String (getWindowId()) })
         && input.focus (*this);
    settle();
}

DesktopWindow::~DesktopWindow()
{
    if (content.isOnDesktop())
        content.removeFromDesktop();
    pump (settleMs);
}

unsigned long DesktopWindow::getWindowId() const
{
    if (auto* peer = content.getPeer())
        return (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
    return 0;
}

juce::Rectangle<int> DesktopWindow::getXGeometry() const
{
    XInput input;
    if (! input.run ({ "getwindowgeometry", "--shell", juce::String (getWindowId()) }))
        return {};

    juce::StringPairArray values;
    for (const auto& line : juce::StringArray::fromLines (input.lastOutput))
        values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
}

//==============================================================================
bool XInput::run (const juce::StringArray& arguments, int timeoutMs)
{
    // xdotool looks windows up (focus, tree) and dies of an X error when the window manager
    // replaces one of them meanwhile. A run that only moves or asks is retried. One that presses
    // buttons or keys may have sent them before the error (the press itself resizes the window
    // when it opens the browser): sent twice, a press would undo itself (the browser opened and
    // closed again, two steps instead of one). So it is never sent again, and counts as sent:
    // what the caller then waits for tells whether it arrived.
    static const juce::StringArray sendingCommands { "click", "mousedown", "mouseup", "key", "keydown", "keyup", "type" };
    bool sendsInput = false;
    for (const auto& argument : arguments)
        sendsInput = sendsInput || sendingCommands.contains (argument);

    constexpr int attempts = 3;
    bool ok = false;
    for (int attempt = 0; attempt < attempts && ! ok; ++attempt)
    {
        GuiTrace::line ("xdotool " + arguments.joinIntoString (" "));
        ok = runProgram ("xdotool", arguments, timeoutMs, lastOutput);
        GuiTrace::line ("  exit " + juce::String (ok ? "ok " : "failed ") + lastOutput.trim().replace ("\n", " "));
        pump (settleMs);
        if (! lastOutput.contains ("X Error"))
            break;
        if (sendsInput)
            return true;
    }
    return ok;
}

juce::Point<int> XInput::toPhysicalScreen (juce::Component& target, juce::Point<int> local)
{
    const auto logical = target.localPointToGlobal (local);
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    return displays.logicalToPhysical (logical);
}

// No --sync on moves: xdotool 3.2016 waits for ever when the pointer already stands at the
// target. The X server handles the queued motion and button events in order anyway.
bool XInput::moveTo (juce::Component& target, juce::Point<int> local)
{
    const auto p = toPhysicalScreen (target, local);
    if (! run ({ "mousemove", juce::String (p.x), juce::String (p.y) }))
        return false;

    // On a busy machine a window just shown or resized may not take the pointer's events yet:
    // a press sent then is lost. Until JUCE has the pointer in the target's window, the move is
    // sent again, from a pixel away (a move to where the pointer stands sends nothing).
    const auto inTargetsWindow = [&target]
    {
        auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
        return under != nullptr && under->getPeer() == target.getPeer();
    };
    const auto start = juce::Time::getMillisecondCounter();
    while (! waitFor (inTargetsWindow, moveRetryMs))
    {
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32) defaultTimeoutMs)
        {
            lastOutput = "the pointer never reached the window at " + p.toString();
            return false;
        }
        if (! run ({ "mousemove", juce::String (p.x + 1), juce::String (p.y), "mousemove", juce::String (p.x), juce::String (p.y) }))
            return false;
    }
    return true;
}

bool XInput::click (juce::Component& target, juce::Point<int> local, int button)
{
    auto& desktop = juce::Desktop::getInstance();
    const auto pressesBefore = desktop.getMouseButtonClickCounter();
    if (! moveTo (target, local) || ! run ({ "click", juce::String (button) }))
        return false;

    // Returns once JUCE has had the press and the release, so what the test checks next (and
    // the next click's double-click timing) starts from a click the window has handled.
    if (! waitFor ([&] { return desktop.getMouseButtonClickCounter() != pressesBefore && ! desktop.getMainMouseSource().isDragging(); }))
    {
        lastOutput = "the click never reached the window";
        return false;
    }
    return true;
}

bool XInput::drag (juce::Component& target, juce::Point<int> from, juce::Point<int> to, int button)
{
    if (! moveTo (target, from))
        return false;
    const auto start = toPhysicalScreen (target, from);
    const auto end = toPhysicalScreen (target, to);
    juce::StringArray args { "mousedown", juce::String (button) };
    for (int step = 1; step <= dragSteps; ++step)
    {
        const auto p = start + (end - start) * step / dragSteps;
        args.addArray ({ "sleep", "0.02", "mousemove", juce::String (p.x), juce::String (p.y) });
    }
    args.addArray ({ "sleep", "0.02", "mouseup", juce::String (button) });
    return run (args);
}

bool XInput::key (const juce::String& keyName)
{
    return run ({ "key", "--clearmodifiers", keyName });
}

bool XInput::type (const juce::String& text)
{
    return run ({ "type", "--clearmodifiers", "--delay", "20", text });
}

bool XInput::focus (const DesktopWindow& window)
{
    return focus (window.getContent());
}

bool XInput::focus (juce::Component& onDesktop)
{
    auto* peer = onDesktop.getPeer();
    if (peer == nullptr)
        return false;
    const auto id = juce::String ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle());
    return run ({ "windowfocus", "--sync", id });
}

//==============================================================================
juce::File getScreenshotFolder()
{
    return juce::File (HALVESSA_SCREENSHOT_DIR);
}

juce::File writeScreenshot (juce::Component& component, const juce::String& name)
{
    return writeScreenshot (component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f), name);
}

juce::File writeScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = getScreenshotFolder();
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");

    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    if (! image.isValid() || ! out.openedOk() || ! png.writeImageToStream (image, out))
        return {};
    return file;
}
}
