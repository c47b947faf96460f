#pragma once
// What the start-up benchmarks share: telling, without loading the display, the moment a started
// program maps its first top-level window. The caller opens the display and selects
// SubstructureNotify on its root window before starting the program; the server then reports each
// mapping, and nothing is polled meanwhile that would compete with the program measured.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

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

// Waits for the child's first top-level window to be mapped; false after the bound or if it exits.
inline bool waitForWindow(Display *display, pid_t child, int boundMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    const int fd = ConnectionNumber(display);
    while (std::chrono::steady_clock::now() < until) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowPid(display, event.xmap.window) == static_cast<unsigned long>(child))
                return true;
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return false;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    return false;
}

// Opens the display with the root window's mappings reported; nullptr when there is no display.
inline Display *openDisplayForMappings()
{
    Display *display = XOpenDisplay(nullptr);
    if (display) {
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XFlush(display);
    }
    return display;
}

} // namespace kld::bench
