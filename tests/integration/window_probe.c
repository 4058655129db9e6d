/* Asks an X window what a desktop asks of it: "cover X Y W H" maps a white window over that part of the screen
   and takes it away again, so the windows below must paint it anew; "ping WINDOW MS" sends the window manager's
   _NET_WM_PING and succeeds when the answer comes back within MS milliseconds. */
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

/* Waits for an event of the given type on the window, at most until the deadline; 1 when it came. */
static int waitFor(Display* display, int type, Window window, long deadline, XEvent* event) {
    for (;;) {
        while (XPending(display)) {
            XNextEvent(display, event);
            if (event->type == type && (window == None || event->xany.window == window)) return 1;
        }
        long left = deadline - nowMs();
        if (left <= 0) return 0;
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, (int)left);
    }
}

static int cover(Display* display, int x, int y, int width, int height) {
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    attributes.event_mask = ExposureMask;
    Window window = XCreateWindow(display, DefaultRootWindow(display), x, y, (unsigned)width, (unsigned)height, 0,
                                  CopyFromParent, InputOutput, CopyFromParent,
                                  CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XMapRaised(display, window);
    XEvent event;
    if (!waitFor(display, Expose, window, nowMs() + 5000, &event)) {
        fprintf(stderr, "window_probe: the cover was never shown\n");
        return 1;
    }
    XClearWindow(display, window);
    XSync(display, False);
    XDestroyWindow(display, window);
    XSync(display, False);
    return 0;
}

static int ping(Display* display, Window window, int ms) {
    Window root = DefaultRootWindow(display);
    /* The answer goes to the root window, where a window manager would take it. */
    XSelectInput(display, root, SubstructureNotifyMask);
    Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom pingAtom = XInternAtom(display, "_NET_WM_PING", False);
    const long stamp = 424242;
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)pingAtom;
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = (long)window;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    long deadline = nowMs() + ms;
    while (waitFor(display, ClientMessage, None, deadline, &event))
        if (event.xclient.message_type == protocols && (Atom)event.xclient.data.l[0] == pingAtom &&
            event.xclient.data.l[1] == stamp)
            return 0;
    fprintf(stderr, "window_probe: no answer to the ping within %d ms\n", ms);
    return 1;
}

int main(int argc, char** argv) {
    int covering = argc == 6 && strcmp(argv[1], "cover") == 0;
    int pinging = argc == 4 && strcmp(argv[1], "ping") == 0;
    if (!covering && !pinging) {
        fprintf(stderr, "usage: window_probe cover X Y WIDTH HEIGHT | window_probe ping WINDOW MS\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_probe: no display\n");
        return 1;
    }
    int status = covering ? cover(display, atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]))
                          : ping(display, (Window)strtoul(argv[2], NULL, 0), atoi(argv[3]));
    XCloseDisplay(display);
    return status;
}
