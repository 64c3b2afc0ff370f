// window-launch LOG COMMAND [ARGS...]: starts a program with its output
// going to LOG and prints "PID MAP FRAME WINDOW": the milliseconds from the
// start to the server's MapNotify of its top-level window, and to the first
// picture in that window (its middle row and middle column no longer all of
// one colour), and the window's id. It then stays until the program ends (the caller ends it by
// its pid), so the program is reaped, and exits 0. Exit status 1 when
// nothing showed within 20 s or the program ended first.
//
// Listening for the map on the root window times it to the event, where
// polling with xdotool would be coarse and would steal the processor from
// the program being timed; the picture is polled every 2 ms, one pixel row
// and column at a time, which costs the server little.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int64_t TIMEOUT_MS = 20000;

int64_t now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

pid_t start(const char* log, char** command) {
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(log, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    return pid;
}

int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

// True when the pixels of the area are not all alike; false too when the
// area cannot be read (the window went away).
bool varied(Display* display, Window window, int x, int y, int w, int h) {
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    unsigned long first = XGetPixel(image, 0, 0);
    bool found = false;
    for (int j = 0; j < h && !found; ++j) {
        for (int i = 0; i < w && !found; ++i) {
            found = XGetPixel(image, i, j) != first;
        }
    }
    XDestroyImage(image);
    return found;
}

struct launch_times {
    int64_t map_ms;   // when the window that showed the picture was mapped
    int64_t frame_ms; // when it showed the picture
    Window window;
};

// Follows the top-level windows (not override-redirect: menus and tooltips
// are) until one that is mapped shows a picture. A window that goes away
// first does not count: SDL maps and drops a window before it opens the
// one it keeps when it needs another visual.
bool wait_for_picture(Display* display, pid_t pid, int64_t started, launch_times* times) {
    Window window = 0;
    while (now_ms() - started < TIMEOUT_MS && waitpid(pid, nullptr, WNOHANG) != pid) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.override_redirect == 0) {
                window = event.xmap.window;
                times->map_ms = now_ms() - started;
            } else if ((event.type == UnmapNotify && event.xunmap.window == window) ||
                       (event.type == DestroyNotify && event.xdestroywindow.window == window)) {
                window = 0;
            }
        }
        XWindowAttributes attributes;
        if (window != 0 && XGetWindowAttributes(display, window, &attributes) != 0 &&
            attributes.width > 1 && attributes.height > 1) {
            int w = attributes.width;
            int h = attributes.height;
            if (varied(display, window, 0, h / 2, w, 1) ||
                varied(display, window, w / 2, 0, 1, h)) {
                times->frame_ms = now_ms() - started;
                times->window = window;
                return true;
            }
        }
        pollfd wait = {ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, window != 0 ? 2 : 50);
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window-launch LOG COMMAND [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "window-launch: cannot open the display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    int64_t started = now_ms();
    pid_t pid = start(argv[1], argv + 2);
    if (pid < 0) {
        std::perror("window-launch: fork");
        return 1;
    }
    XSetErrorHandler(ignore_error);
    launch_times times = {0, 0, 0};
    bool shown = wait_for_picture(display, pid, started, &times);
    XCloseDisplay(display);
    if (!shown) {
        std::fprintf(stderr, "window-launch: no picture from %s within %lld ms\n", argv[2],
                     static_cast<long long>(now_ms() - started));
        kill(pid, SIGKILL);
        return 1;
    }
    std::printf("%d %lld %lld %lu\n", static_cast<int>(pid), static_cast<long long>(times.map_ms),
                static_cast<long long>(times.frame_ms), static_cast<unsigned long>(times.window));
    std::fflush(stdout);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return 0;
}
