#pragma once
// What the start-up benchmarks share: telling, without loading the display, the moment a started
// program's first top-level window is on the screen: mapped, and drawn by the program. A window
// that is mapped but not yet drawn shows nothing of the program (its background is left undrawn),
// so every program measured is timed to the same moment, its first drawing. The caller opens the
// display, which reports each mapping under the root window and each drawing on the screen, before
// starting the program; nothing is polled meanwhile that would compete with the program measured.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>

#include <poll.h>
#include <sys/wait.h>

namespace kld::bench {

inline unsigned long windowPid(Display *display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success && data && count == 1 && format == 32)
        pid = *reinterpret_cast<unsigned long *>(data);
    if (data)
        XFree(data);
    return pid;
}

// The window's area on the screen.
inline XRectangle screenArea(Display *display, Window window)
{
    Window root = None, child = None;
    int x = 0, y = 0, screenX = 0, screenY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    XTranslateCoordinates(display, window, root, 0, 0, &screenX, &screenY, &child);
    return {short(screenX), short(screenY), static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
}

inline bool overlaps(const XRectangle &a, const XRectangle &b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Waits for the child's first top-level window to be mapped and then drawn in; false after the
// bound or if the child exits.
inline bool waitForWindow(Display *display, pid_t child, int boundMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    const int fd = ConnectionNumber(display);
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        return false;
    bool mapped = false;
    XRectangle window {};
    while (std::chrono::steady_clock::now() < until) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (!mapped && event.type == MapNotify
                && windowPid(display, event.xmap.window) == static_cast<unsigned long>(child)) {
                mapped = true;
                window = screenArea(display, event.xmap.window);
            } else if (mapped && event.type == damageEvent + XDamageNotify
                       && overlaps(reinterpret_cast<XDamageNotifyEvent &>(event).area, window)) {
                return true;
            }
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return false;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    return false;
}

// Opens the display with the root window's mappings and every drawing on the screen reported;
// nullptr when there is no display or it cannot report drawing.
inline Display *openDisplayForMappings()
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        XCloseDisplay(display);
        return nullptr;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // Drawing in any window lands on the screen the root window covers.
    XDamageCreate(display, root, XDamageReportRawRectangles);
    XFlush(display);
    return display;
}

} // namespace kld::bench
