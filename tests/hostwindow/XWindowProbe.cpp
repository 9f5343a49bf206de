/*
 * Reads the window tree of another X client over a connection of its own. Connection owns the
 * Display and closes it on destruction; every query first checks that the display opened.
 * collectInfo walks a window and, recursively, each child listed by XQueryTree, recording its
 * name, root-relative bounds and whether it is viewable. findNamed searches that tree depth first.
 * capture copies a mapped window's pixels from the server into a juce::Image. The constructor
 * installs an error handler that swallows every X error, and Xlib's handler is process-wide, so it
 * also applies to other connections in the process.
 */
#include "hostwindow/XWindowProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

struct XWindowProbe::Connection
{
    explicit Connection (const juce::String& displayName) : display (XOpenDisplay (displayName.toRawUTF8())) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* display;
};

namespace
{
    /** X errors on a window that went away in the meantime are answers, not reasons to exit. */
    int ignoreErrors (Display*, XErrorEvent*) { return 0; }

    // Returns an empty string when the window has no name property or the property cannot be read.
    juce::String nameOf (Display* d, Window w)
    {
        // GTK names its windows in Latin-1 (STRING), JUCE in UTF8_STRING, which XFetchName
        // does not read.
        XTextProperty property {};
        juce::String result;
        if (XGetWMName (d, w, &property) == 0 || property.value == nullptr)
            return result;
        char** list = nullptr;
        int count = 0;
        // Xutf8TextPropertyToTextList returns Success, a positive count of characters it could not
        // convert, or a negative error, so ">= Success" also keeps a partly converted name.
        if (Xutf8TextPropertyToTextList (d, &property, &list, &count) >= Success && list != nullptr)
        {
            if (count > 0)
                result = juce::String::fromUTF8 (list[0]);
            XFreeStringList (list);
        }
        // The property's value is freed whether or not the conversion worked, because XGetWMName
        // allocated it.
        XFree (property.value);
        return result;
    }

    bool collectInfo (Display* d, Window w, XWindowProbe::WindowInfo& info)
    {
        XWindowAttributes attributes {};
        // If the window has gone since it was listed, the error is ignored and the caller drops
        // this entry. The info stays at its defaults because nothing has been written to it yet.
        if (XGetWindowAttributes (d, w, &attributes) == 0)
            return false;

        int x = 0, y = 0;
        Window child = 0;
        // Translating the window's own origin (0, 0) into root coordinates gives its absolute
        // place on the screen. A nested window's x and y alone would be relative to its parent.
        XTranslateCoordinates (d, w, attributes.root, 0, 0, &x, &y, &child);
        info.id = w;
        info.name = nameOf (d, w);
        info.screenBounds = { x, y, attributes.width, attributes.height };
        info.viewable = attributes.map_state == IsViewable;

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (d, w, &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowProbe::WindowInfo childInfo;
                // A child that vanished between XQueryTree and this call is skipped instead of
                // added as an empty entry.
                if (collectInfo (d, children[i], childInfo))
                    info.children.push_back (std::move (childInfo));
            }
            if (children != nullptr)
                XFree (children);
        }
        return true;
    }

    // This is a pre-order search of the whole tree at any depth, not only the root's direct
    // children, and the first viewable match wins. An unmapped window with the name is passed
    // over, but its descendants are still searched. 0 means not found because X never uses 0 as a
    // window id.
    XWindowProbe::WindowId findNamed (const XWindowProbe::WindowInfo& info, const juce::String& name)
    {
        if (info.name == name && info.viewable)
            return info.id;
        for (const auto& child : info.children)
            if (const auto found = findNamed (child, name))
                return found;
        return 0;
    }
}

XWindowProbe::XWindowProbe (const juce::String& displayName)
    : connection (std::make_unique<Connection> (displayName))
{
    XSetErrorHandler (ignoreErrors);
}

XWindowProbe::~XWindowProbe() = default;

bool XWindowProbe::isConnected() const
{
    return connection->display != nullptr;
}

XWindowProbe::WindowId XWindowProbe::findTopLevel (const juce::String& name)
{
    if (! isConnected())
        return 0;
    // The whole tree under the root is described again on every call, so the search always sees
    // the current windows.
    return findNamed (describe (DefaultRootWindow (connection->display)), name);
}

XWindowProbe::WindowInfo XWindowProbe::describe (WindowId window)
{
    WindowInfo info;
    // If the display is not open, or the window no longer exists, the result keeps id 0 and no
    // children.
    if (isConnected())
        collectInfo (connection->display, (Window) window, info);
    return info;
}

juce::Rectangle<int> XWindowProbe::getScreenBounds (WindowId window)
{
    // This describes the window's whole subtree only to read the window's own bounds.
    return describe (window).screenBounds;
}

juce::Image XWindowProbe::capture (WindowId window)
{
    return isConnected() ? capture (connection->display, window) : juce::Image();
}

juce::Image XWindowProbe::capture (void* display, WindowId window)
{
    auto* d = static_cast<Display*> (display);
    XWindowAttributes attributes {};
    // An unmapped or vanished window gives a null Image, because XGetImage needs a viewable
    // window.
    if (XGetWindowAttributes (d, (Window) window, &attributes) == 0 || attributes.map_state != IsViewable)
        return {};

    auto* xImage = XGetImage (d, (Window) window, 0, 0, (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);
    if (xImage == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
            {
                const auto value = XGetPixel (xImage, x, y);
                // The fixed shifts of 16 and 8 turn each masked channel into one byte for masks
                // 0xff0000, 0x00ff00 and 0x0000ff. For example, pixel 0x336699 gives red 0x33,
                // green 0x66 and blue 0x99.
                pixels.setPixelColour (x, y, juce::Colour ((juce::uint8) ((value & xImage->red_mask) >> 16),
                                                           (juce::uint8) ((value & xImage->green_mask) >> 8),
                                                           (juce::uint8) (value & xImage->blue_mask)));
            }
    }
    // The BitmapData scope has already closed, so every pixel is written into the Image before the
    // XImage is freed.
    XDestroyImage (xImage);
    return image;
}
