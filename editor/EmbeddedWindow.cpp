// JUCE's own X11 connection and symbols, for the native window a host embeds. Must come before
// the first JUCE include of this file (and keeps this file out of precompiled headers).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "editor/EmbeddedWindow.h"

#include <map>
#include <optional>

namespace
{
#if JUCE_LINUX || JUCE_BSD
    ::Display* display()
    {
        auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
        return windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    }

    ::Window toXWindow (void* nativeWindow) { return (::Window) (juce::pointer_sized_uint) nativeWindow; }

    void stopFocusEvents (void* nativeWindow)
    {
        auto* d = display();
        if (d == nullptr || nativeWindow == nullptr)
            return;

        auto& x = *juce::X11Symbols::getInstance();
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        XWindowAttributes attributes {};
        if (x.xGetWindowAttributes (d, toXWindow (nativeWindow), &attributes) != 0 && (attributes.your_event_mask & FocusChangeMask) != 0)
            x.xSelectInput (d, toXWindow (nativeWindow), attributes.your_event_mask & ~FocusChangeMask);
    }

    /** JUCE writes a window's size hints afresh whenever it places the window (also when it
        only redraws one it had stopped drawing), with no base size. Every such write to an
        embedded editor's window carries the layout's size too, so that a host reading the hints
        at any moment sees sizes that agree. Message thread only, as JUCE's window calls are. */
    struct HintsRegistry
    {
        static HintsRegistry& get()
        {
            static HintsRegistry registry;
            return registry;
        }

        void set (::Window window, juce::Point<int> naturalSize)
        {
            installOnce();
            windows[window] = naturalSize;
        }

        void remove (::Window window)
        {
            windows.erase (window);
            lastWritten.erase (window);
        }

        /** Writes the hints JUCE last wrote for the window, with the editor's added. */
        void write (::Display* d, ::Window window)
        {
            XSizeHints sizeHints {};
            const auto last = lastWritten.find (window);
            if (last != lastWritten.end())
                sizeHints = last->second;
            juceSetHints (d, window, &sizeHints);
        }

        static void juceSetHints (::Display* d, ::Window window, XSizeHints* hints)
        {
            auto& registry = get();
            const auto found = registry.windows.find (window);
            if (hints == nullptr || found == registry.windows.end())
            {
                registry.original (d, window, hints);
                return;
            }

            registry.lastWritten[window] = *hints;
            auto merged = *hints;
            // The minimum and maximum JUCE gives a window it sizes itself would pin the window to
            // its current size in suil: the window fills what the host gives it.
            merged.flags = (merged.flags & ~(PMinSize | PMaxSize)) | PBaseSize;
            merged.base_width = found->second.x;
            merged.base_height = found->second.y;
            registry.original (d, window, &merged);
        }

    private:
        void installOnce()
        {
            auto& x = *juce::X11Symbols::getInstance();
            if (x.xSetWMNormalHints == &HintsRegistry::juceSetHints)
                return;
            original = x.xSetWMNormalHints;
            x.xSetWMNormalHints = &HintsRegistry::juceSetHints;
        }

        juce::X11Symbols::XSetWMNormalHints original = nullptr;
        std::map<::Window, juce::Point<int>> windows;
        std::map<::Window, XSizeHints> lastWritten;
    };

    void writeNaturalSize (void* nativeWindow, juce::Point<int> naturalSize)
    {
        auto* d = display();
        if (d == nullptr || nativeWindow == nullptr)
            return;

        juce::XWindowSystemUtilities::ScopedXLock xLock;
        auto& registry = HintsRegistry::get();
        registry.set (toXWindow (nativeWindow), naturalSize);
        registry.write (d, toXWindow (nativeWindow));
        juce::X11Symbols::getInstance()->xFlush (d);
    }

    /** The room the host's window leaves ours from where ours sits in it, when that is larger
        than ours: a host that sized its own window without passing the size on to ours. A host
        may place ours below a toolbar of its own; growing to the host window's full size there
        would push our lower edge out of sight. */
    std::optional<juce::Point<int>> largerContainer (void* nativeWindow)
    {
        auto* d = display();
        if (d == nullptr || nativeWindow == nullptr)
            return std::nullopt;

        auto& x = *juce::X11Symbols::getInstance();
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (x.xQueryTree (d, toXWindow (nativeWindow), &root, &parent, &children, &count) == 0)
            return std::nullopt;
        if (children != nullptr)
            x.xFree (children);
        if (parent == 0 || parent == root)
            return std::nullopt;

        XWindowAttributes own {}, container {};
        if (x.xGetWindowAttributes (d, toXWindow (nativeWindow), &own) == 0 || x.xGetWindowAttributes (d, parent, &container) == 0)
            return std::nullopt;
        // A window partly off the container's left or top edge grows no larger than the
        // container itself.
        const auto roomWidth = container.width - juce::jmax (0, own.x) - 2 * own.border_width;
        const auto roomHeight = container.height - juce::jmax (0, own.y) - 2 * own.border_width;
        if (roomWidth < own.width || roomHeight < own.height || (roomWidth == own.width && roomHeight == own.height))
            return std::nullopt;
        return juce::Point<int> { roomWidth, roomHeight };
    }

    void forgetSizeHints (void* nativeWindow)
    {
        if (nativeWindow != nullptr)
            HintsRegistry::get().remove (toXWindow (nativeWindow));
    }
#else
    void stopFocusEvents (void*) {}
    void writeNaturalSize (void*, juce::Point<int>) {}
    void forgetSizeHints (void*) {}
    std::optional<juce::Point<int>> largerContainer (void*) { return std::nullopt; }
#endif
}

EmbeddedWindow::EmbeddedWindow (juce::Component& editorToFollow, std::function<juce::Point<int>()> naturalSize)
    : editor (editorToFollow), naturalSizeSource (std::move (naturalSize))
{
}

EmbeddedWindow::~EmbeddedWindow()
{
    detach();
}

void EmbeddedWindow::setEnabled (bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;
    if (enabled)
        update();
    else
        detach();
}

void EmbeddedWindow::update()
{
    if (! enabled)
        return;

    // A plug-in wrapper puts the editor into a component of its own, on the host's window; an
    // editor alone on the desktop (a window of a test's own) has a window manager to deal with.
    auto* peer = editor.getParentComponent() != nullptr ? editor.getPeer() : nullptr;
    auto* window = peer != nullptr ? peer->getNativeHandle() : nullptr;
    if (window != nativeWindow)
    {
        detach();
        nativeWindow = window;
        stopFocusEvents (nativeWindow);
    }
    refreshHints();
}

void EmbeddedWindow::refreshHints()
{
    if (! enabled || nativeWindow == nullptr || ! naturalSizeSource)
        return;
    const auto natural = naturalSizeSource();
    if (natural == writtenNaturalSize)
        return;
    writtenNaturalSize = natural;
    writeNaturalSize (nativeWindow, natural);
}

void EmbeddedWindow::fillHostContainer()
{
    if (! enabled || nativeWindow == nullptr)
        return;

    auto* top = editor.getTopLevelComponent();
    auto* peer = top != nullptr ? top->getPeer() : nullptr;
    if (peer == nullptr || peer->getNativeHandle() != nativeWindow)
        return;

    if (const auto container = largerContainer (nativeWindow))
    {
        // The wrapper's component lays the editor out in the new size, as it does for a size the
        // host passes on; nothing is asked of the host.
        const auto scale = peer->getPlatformScaleFactor() > 0.0 ? peer->getPlatformScaleFactor() : 1.0;
        top->setSize (juce::roundToInt (container->x / scale), juce::roundToInt (container->y / scale));
    }
}

void EmbeddedWindow::detach()
{
    forgetSizeHints (nativeWindow);
    nativeWindow = nullptr;
    writtenNaturalSize = {};
}
