// Times a program from its start to its first painted top-level window on an X server:
//   first_paint_timer PROGRAM [ARGS...]
// Prints the milliseconds from fork to the first moment the new window holds more than one
// colour (Qt flushes a whole painted window at once). A program that ends before it paints is
// reported (exit status 1) rather than waited for.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool isPainted(Display *display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage *image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return false;
    std::set<unsigned long> colours;
    for (int y = 0; y < attributes.height && colours.size() < 3; y += 3)
        for (int x = 0; x < attributes.width && colours.size() < 3; x += 3)
            colours.insert(XGetPixel(image, x, y));
    XDestroyImage(image);
    return colours.size() >= 3;
}

bool hasEnded(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == child;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_paint_timer PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_paint_timer: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    Window window = 0;
    while (!window) {
        if (!XPending(display)) {
            if (hasEnded(child)) {
                std::fprintf(stderr, "first_paint_timer: %s ended before it showed a window\n",
                             argv[1]);
                return 1;
            }
            usleep(500);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root)
            window = event.xmap.window;
    }
    while (!isPainted(display, window)) {
        if (hasEnded(child)) {
            std::fprintf(stderr, "first_paint_timer: %s ended before it painted\n", argv[1]);
            return 1;
        }
        usleep(500);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    std::printf("%.1f\n", std::chrono::duration<double, std::milli>(elapsed).count());
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
