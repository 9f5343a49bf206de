/*
 * Loads a VST3 bundle's Linux binary, takes the first audio-effect class its factory lists, and
 * builds instances from it: a component, an edit controller (a class of its own or the component
 * itself), connection points joined when both sides offer them, and a handler that records edits.
 * Each editor view is attached to an embedder window that sits a toolbar's height below the top of
 * an override-redirect top-level, and its frame lends the one shared run loop and resizes both
 * windows. pump and pumpUntil alternate the host's own X events with run-loop slices; a press on a
 * top-level is raised, focused and replayed, then XEmbed focus moves to that instance. Once error
 * is set, addInstance returns null, and the installed error handler ends the process at the first
 * X error.
 */
#include "hostwindow/Vst3Host.h"

#include "hostwindow/XWindowProbe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <thread>

using namespace Steinberg;

namespace
{
    /** Ardour's plug-in window holds its toolbar above the plug-in's window. */
    constexpr unsigned toolbarHeight = 34;

    // Reads the NUL-terminated UTF-16 text of a String128, such as a ParameterInfo title, into a
    // juce::String for findParameter's comparison.
    juce::String toString (const Vst::String128 text)
    {
        return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }

    // Prints hostErrorMessage with the error text, code, request major.minor and resource, then
    // leaves through _Exit, so no destructors or atexit handlers run after the X error.
    int endTheProcess (Display* display, XErrorEvent* event)
    {
        char text[128] = {};
        // The buffer starts zeroed and the call is bounded by its size, so the printed text is
        // always terminated.
        XGetErrorText (display, event->error_code, text, (int) sizeof (text));
        std::printf ("%s: %s (error %d, request %d.%d, resource 0x%lx)\n", Vst3Host::hostErrorMessage, text,
                     (int) event->error_code, (int) event->request_code, (int) event->minor_code, event->resourceid);
        // _Exit does not flush stdio, so without this the line the parent looks for could be lost.
        std::fflush (stdout);
        std::_Exit (Vst3Host::hostErrorExitCode);
    }

    /** What an object of the host's that implements one interface answers a query with:
        itself, for that interface or FUnknown. The host lends such objects and never counts
        their references. */
    template <typename Interface>
    tresult answerQuery (Interface* self, const TUID iid, void** object)
    {
        // Only FUnknown and the one interface are answered; any other IID gets nullptr and
        // kNoInterface, and no reference is added because these objects are never counted.
        const bool known = FUnknownPrivate::iidEqual (iid, FUnknown::iid) || FUnknownPrivate::iidEqual (iid, Interface::iid);
        *object = known ? self : nullptr;
        return known ? kResultOk : kNoInterface;
    }

    /** The host's answers to the plug-in: its name, and nothing it would create for it. */
    struct HostApplication : Vst::IHostApplication
    {
        tresult PLUGIN_API getName (Vst::String128 name) override
        {
            const std::u16string text = u"Halvessa VST3 test host";
            // Copies the terminating zero as well; the name is far shorter than String128's 128
            // units.
            std::memcpy (name, text.c_str(), (text.size() + 1) * sizeof (char16_t));
            return kResultTrue;
        }
        tresult PLUGIN_API createInstance (TUID, TUID, void** object) override
        {
            *object = nullptr;
            // The host makes nothing on the plug-in's behalf, so the out-pointer is nulled and
            // kResultFalse returned.
            return kResultFalse;
        }
        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override { return answerQuery (this, iid, object); }
        // Fixed counts and no delete: this object is a member of HostParts and lives exactly as
        // long as it.
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }
    };

    /** Records the edits the controller reports. */
    struct ComponentHandler : Vst::IComponentHandler
    {
        tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
        // Appends every edit in call order; tests remember the vector's size before a click and
        // scan only what comes after it.
        tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
        {
            edits.push_back ({ id, value });
            return kResultOk;
        }
        tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
        tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }
        tresult PLUGIN_API queryInterface (const TUID iid, void** object) override { return answerQuery (this, iid, object); }
        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

        // Grows for the instance's whole life; nothing clears it.
        std::vector<Vst3Host::Edit> edits;
    };
}

struct Vst3Host::Module
{
    void* library = nullptr;
    bool (*exitModule)() = nullptr;
    IPluginFactory* factory = nullptr;
    // Class ID of the first factory class whose category is kVstAudioEffectClass; every instance
    // is created from it.
    TUID audioClass {};

    ~Module()
    {
        if (factory != nullptr)
            factory->release();
        // The constructor nulls exitModule when ModuleEntry failed, so ModuleExit only follows a
        // successful entry, and only after the factory is released.
        if (exitModule != nullptr)
            exitModule();
        // The library stays loaded, as in hosts that keep a module for the whole session.
    }
};

// Closing the display here also frees any windows this connection still owns, under X's default
// close-down mode.
struct Vst3Host::HostParts
{
    Display* display = nullptr;
    HostApplication application;
    Atom xembed = 0;

    ~HostParts()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
};

/** The frame of one editor: it lends the host's run loop and sizes the host window. */
struct Vst3Frame : IPlugFrame
{
    // Holds a reference to the host's run loop, so every editor's frame hands out the same loop.
    Vst3Frame (ArdourLikeRunLoop& loop, std::function<void (int, int)> resize) : runLoop (loop), resizeHost (std::move (resize)) {}

    tresult PLUGIN_API resizeView (IPlugView* view, ViewRect* size) override
    {
        if (view == nullptr || size == nullptr)
            return kInvalidArgument;
        // The host windows are resized before onSize, so the view is told its new size only after
        // its embedder already has it.
        resizeHost (size->getWidth(), size->getHeight());
        return view->onSize (size);
    }
    tresult PLUGIN_API queryInterface (const TUID iid, void** object) override
    {
        // A request for IRunLoop gets the shared loop, not the frame; every other IID goes to
        // answerQuery as IPlugFrame.
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
        {
            *object = static_cast<Linux::IRunLoop*> (&runLoop);
            return kResultOk;
        }
        return answerQuery<IPlugFrame> (this, iid, object);
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    ArdourLikeRunLoop& runLoop;
    std::function<void (int, int)> resizeHost;
};

struct Vst3Host::Instance
{
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* componentPoint = nullptr;
    Vst::IConnectionPoint* controllerPoint = nullptr;
    // True only when the controller came from its own class; then the host initializes and
    // terminates it separately, otherwise it is the component queried as IEditController.
    bool separateController = false;
    ComponentHandler handler;

    IPlugView* view = nullptr;
    std::unique_ptr<Vst3Frame> frame;
    // Both are 0 whenever no host window exists; capture, getPluginWindow and the resize callback
    // test this.
    Window topLevel = 0, embedder = 0;
};

// Each failing step sets error and returns at once, leaving the later members null.
Vst3Host::Vst3Host (const juce::File& bundle)
    : module (std::make_unique<Module>()), parts (std::make_unique<HostParts>())
{
    parts->display = XOpenDisplay (nullptr);
    if (parts->display == nullptr)
    {
        error = "no X display";
        return;
    }
    parts->xembed = XInternAtom (parts->display, "_XEMBED", False);

    // For a bundle Foo.vst3 this is Foo.vst3/Contents/x86_64-linux/Foo.so.
    const auto binary = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here with dlerror's text;
    // RTLD_LOCAL keeps the plug-in's symbols out of later lookups.
    module->library = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (module->library == nullptr)
    {
        error = "dlopen: " + juce::String (dlerror());
        return;
    }
    auto* entry = reinterpret_cast<bool (*) (void*)> (dlsym (module->library, "ModuleEntry"));
    auto* getFactory = reinterpret_cast<IPluginFactory* (*)()> (dlsym (module->library, "GetPluginFactory"));
    module->exitModule = reinterpret_cast<bool (*)()> (dlsym (module->library, "ModuleExit"));
    if (entry == nullptr || getFactory == nullptr || ! entry (module->library))
    {
        module->exitModule = nullptr;
        error = "the module has no entry or factory, or its entry failed";
        return;
    }
    module->factory = getFactory();
    if (module->factory == nullptr)
    {
        error = "no factory";
        return;
    }
    // The first matching class wins, and returning skips the error set below.
    for (int32 i = 0; i < module->factory->countClasses(); ++i)
    {
        PClassInfo info {};
        if (module->factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy (module->audioClass, info.cid, sizeof (TUID));
            return;
        }
    }
    error = "the factory lists no audio effect";
}

// Instances go last-first, each closing its editor, before ModuleExit runs and before the display
// closes, so no plug-in object outlives its module or its X connection.
Vst3Host::~Vst3Host()
{
    while (! instances.empty())
        removeInstance (instances.back().get());
    module.reset();
    parts.reset();
}

Vst3Host::Instance* Vst3Host::addInstance()
{
    if (error.isNotEmpty())
        return nullptr;

    auto instance = std::make_unique<Instance>();
    auto& i = *instance;
    if (module->factory->createInstance (module->audioClass, Vst::IComponent::iid, (void**) &i.component) != kResultOk
        || i.component == nullptr || i.component->initialize (&parts->application) != kResultOk)
    {
        error = "the component could not be created";
        return nullptr;
    }

    // A separate controller class is preferred; failing that, the component must itself be the
    // controller.
    TUID controllerClass {};
    if (i.component->getControllerClassId (controllerClass) == kResultOk
        && module->factory->createInstance (controllerClass, Vst::IEditController::iid, (void**) &i.controller) == kResultOk
        && i.controller != nullptr)
    {
        i.separateController = true;
        i.controller->initialize (&parts->application);
    }
    else if (i.component->queryInterface (Vst::IEditController::iid, (void**) &i.controller) != kResultOk)
    {
        error = "no edit controller";
        return nullptr;
    }

    // Connected in both directions so either side can message the other; only separate controllers
    // are connected.
    if (i.separateController
        && i.component->queryInterface (Vst::IConnectionPoint::iid, (void**) &i.componentPoint) == kResultOk
        && i.controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &i.controllerPoint) == kResultOk)
    {
        i.componentPoint->connect (i.controllerPoint);
        i.controllerPoint->connect (i.componentPoint);
    }
    // Routes the controller's edits into this instance's handler, which getEdits reads.
    i.controller->setComponentHandler (&i.handler);

    Vst::IAudioProcessor* processor = nullptr;
    if (i.component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) == kResultOk && processor != nullptr)
    {
        // Realtime, 32-bit samples, blocks of up to 1024 at 48 kHz, set before the component is
        // activated; the processor reference from queryInterface is dropped straight after.
        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, 1024, 48000.0 };
        processor->setupProcessing (setup);
        processor->release();
    }
    i.component->setActive (true);

    instances.push_back (std::move (instance));
    return instances.back().get();
}

// Null is ignored. The steps run in reverse of addInstance, and erasing the unique_ptr frees the
// Instance, so the caller's pointer dangles afterwards.
void Vst3Host::removeInstance (Instance* instance)
{
    if (instance == nullptr)
        return;
    auto& i = *instance;
    closeEditor (i);

    i.component->setActive (false);
    if (i.componentPoint != nullptr && i.controllerPoint != nullptr)
    {
        i.componentPoint->disconnect (i.controllerPoint);
        i.controllerPoint->disconnect (i.componentPoint);
    }
    if (i.componentPoint != nullptr)
        i.componentPoint->release();
    if (i.controllerPoint != nullptr)
        i.controllerPoint->release();
    i.controller->setComponentHandler (nullptr);
    // Only a controller the host initialized itself is terminated; when it is the component, the
    // component's terminate below covers it.
    if (i.separateController)
        i.controller->terminate();
    i.controller->release();
    i.component->terminate();
    i.component->release();

    instances.erase (std::remove_if (instances.begin(), instances.end(), [instance] (const auto& p) { return p.get() == instance; }),
                     instances.end());
}

bool Vst3Host::openEditor (Instance& i)
{
    // An open editor is kept: no second view or window is made.
    if (i.view != nullptr)
        return true;
    i.view = i.controller->createView (Vst::ViewType::kEditor);
    if (i.view == nullptr || i.view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        error = "the controller gave no X11 editor";
        return false;
    }

    ViewRect size {};
    i.view->getSize (&size);
    auto* d = parts->display;
    XSetWindowAttributes attributes {};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel (d, DefaultScreen (d));
    // Clamped to at least 1 because X rejects windows of zero width or height.
    const auto width = (unsigned) std::max (1, size.getWidth()), height = (unsigned) std::max (1, size.getHeight());
    // A window that reaches past the screen's edge cannot be captured: the row starts again.
    if (nextWindowX + (int) width > DisplayWidth (d, DefaultScreen (d)))
        nextWindowX = 0;
    // Windows sit side by side at y 0, each toolbarHeight taller than its editor. Example:
    // 600-wide editors on a 1920-wide screen go at x 0, 610 and 1220; the next would start at
    // 1830, and 1830 + 600 > 1920 sends it back to 0.
    i.topLevel = XCreateWindow (d, DefaultRootWindow (d), nextWindowX, 0, width, height + toolbarHeight, 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    nextWindowX += (int) width + 10;
    // A click-to-focus window manager's passive grab: the pointer freezes at the press until
    // the host lets it through (serveHostEvents).
    XGrabButton (d, Button1, AnyModifier, i.topLevel, False, ButtonPressMask, GrabModeSync, GrabModeAsync, None, None);
    // The embedder is the window the plug-in is given; its size is the editor's, below the toolbar
    // strip.
    i.embedder = XCreateSimpleWindow (d, i.topLevel, 0, toolbarHeight, width, height, 0, 0, BlackPixel (d, DefaultScreen (d)));
    XMapWindow (d, i.embedder);
    XMapWindow (d, i.topLevel);
    // The windows exist on the server before their ID is handed to the plug-in on another
    // connection.
    XSync (d, False);

    // Captures the Instance by reference; it stays at one heap address until removeInstance, and
    // the frame is reset first. A resize after destroyHostWindow finds topLevel 0 and does
    // nothing.
    i.frame = std::make_unique<Vst3Frame> (runLoop, [this, &i] (int w, int h)
    {
        if (i.topLevel == 0)
            return;
        XResizeWindow (parts->display, i.topLevel, (unsigned) std::max (1, w), (unsigned) std::max (1, h) + toolbarHeight);
        XResizeWindow (parts->display, i.embedder, (unsigned) std::max (1, w), (unsigned) std::max (1, h));
        XFlush (parts->display);
    });
    // The frame is set before attached, so the view can already reach the run loop while
    // attaching.
    i.view->setFrame (i.frame.get());
    if (i.view->attached ((void*) i.embedder, kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        error = "the editor refused the host's window";
        return false;
    }
    return true;
}

// The view is detached and released before its frame and windows go; a second call finds view null
// and topLevel 0 and does nothing.
void Vst3Host::closeEditor (Instance& i)
{
    if (i.view != nullptr)
    {
        i.view->removed();
        i.view->setFrame (nullptr);
        i.view->release();
        i.view = nullptr;
    }
    i.frame.reset();
    destroyHostWindow (i);
}

// Also called on its own while the view is still attached, as Ardour's title-bar close does.
// Destroying the top-level destroys the embedder and the plug-in's window inside it.
void Vst3Host::destroyHostWindow (Instance& i)
{
    // An instance without a window can no longer be the active one, so activate sends nothing to
    // it.
    if (active == &i)
        active = nullptr;
    if (i.topLevel == 0)
        return;
    XDestroyWindow (parts->display, i.topLevel);
    XSync (parts->display, False);
    i.topLevel = i.embedder = 0;
}

Vst3Host::WindowId Vst3Host::getEmbeddingWindow (const Instance& i) const
{
    return i.embedder;
}

// Returns the first child XQueryTree reports under the embedder, or 0 when there is no host window
// or no child.
Vst3Host::WindowId Vst3Host::getPluginWindow (const Instance& i)
{
    if (i.embedder == 0)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    WindowId found = 0;
    if (XQueryTree (parts->display, i.embedder, &root, &parent, &children, &count) != 0 && count > 0)
        found = children[0];
    if (children != nullptr)
        XFree (children);
    return found;
}

// An XEmbed client message: time, message, detail, data1 in l[0] to l[3]. With an empty event mask
// X delivers it to the client that created the plug-in's window; without such a window nothing is
// sent.
void Vst3Host::sendXEmbed (Instance& i, long message, long detail, long data1)
{
    const auto window = getPluginWindow (i);
    if (window == 0)
        return;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = parts->xembed;
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = message;
    event.xclient.data.l[2] = detail;
    event.xclient.data.l[3] = data1;
    XSendEvent (parts->display, window, False, NoEventMask, &event);
    XSync (parts->display, False);
}

juce::Image Vst3Host::capture (const Instance& i)
{
    // An empty image when no host window exists, which showsThePanel counts as no panel.
    return i.topLevel != 0 ? XWindowProbe::capture (parts->display, i.topLevel) : juce::Image();
}

// Linear search by title; the first match's ID, or -1 when none matches.
long Vst3Host::findParameter (Instance& i, const juce::String& title)
{
    for (int32 p = 0; p < i.controller->getParameterCount(); ++p)
    {
        Vst::ParameterInfo info {};
        if (i.controller->getParameterInfo (p, info) == kResultOk && toString (info.title) == title)
            return (long) info.id;
    }
    return -1;
}

const std::vector<Vst3Host::Edit>& Vst3Host::getEdits (const Instance& i) const
{
    return i.handler.edits;
}

// Always serves at least one slice, and serves host events once more after the deadline, so no
// press is left held.
void Vst3Host::pump (int milliseconds)
{
    // In slices, so a click the host holds is let through about as soon as a window manager does.
    constexpr int sliceMs = 5;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
    do
    {
        serveHostEvents();
        runLoop.pump (sliceMs);
    }
    while (std::chrono::steady_clock::now() < end);
    serveHostEvents();
}

void Vst3Host::serveHostEvents()
{
    auto* d = parts->display;
    // Drains every queued event; only presses matter, and they arrive from the synchronous grab
    // set in openEditor.
    while (XPending (d) > 0)
    {
        XEvent event {};
        XNextEvent (d, &event);
        if (event.type != ButtonPress)
            continue;
        // The window manager raises and focuses the window and lets the click through; the
        // toolkit then tells the embedded windows, after the click has gone on to the plug-in.
        Instance* clicked = nullptr;
        for (auto& instance : instances)
            if (instance->topLevel == event.xbutton.window)
                clicked = instance.get();
        if (clicked != nullptr)
        {
            XRaiseWindow (d, clicked->topLevel);
            XSetInputFocus (d, clicked->topLevel, RevertToParent, event.xbutton.time);
        }
        // Replays every press, matched or not, so the frozen pointer is always released and the
        // press goes on to the plug-in's window under it.
        XAllowEvents (d, ReplayPointer, event.xbutton.time);
        XFlush (d);
        // Activation follows the replay, so the XEmbed focus messages reach the plug-in after the
        // click, as GTK's come.
        if (clicked != nullptr)
            activate (*clicked, event.xbutton.time);
    }
}

// Clicking the active instance again sends nothing; otherwise the old one gets focus-out then
// window-deactivate, and the new one window-activate then focus-in with focusCurrent. The
// timestamp is ignored.
void Vst3Host::activate (Instance& i, unsigned long)
{
    constexpr long windowActivate = 1, windowDeactivate = 2, focusIn = 4, focusOut = 5, focusCurrent = 0;
    if (active == &i)
        return;
    if (active != nullptr)
    {
        sendXEmbed (*active, focusOut);
        sendXEmbed (*active, windowDeactivate);
    }
    active = &i;
    sendXEmbed (i, windowActivate);
    sendXEmbed (i, focusIn, focusCurrent);
}

// The condition is checked before each 10 ms pump, so a true one returns without pumping, and the
// deadline can be overrun by at most one pump.
bool Vst3Host::pumpUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        pump (10);
    }
    return true;
}

void Vst3Host::installHostErrorHandler()
{
    // Xlib's error handler is process-wide, so it covers every display connection the process
    // opens, the plug-in's included.
    XSetErrorHandler (endTheProcess);
}
