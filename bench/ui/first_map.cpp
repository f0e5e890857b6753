// Starts a program on the X display named by DISPLAY and prints how long it
// took, from just before the start to the map of its first window, in
// milliseconds; then ends it. The map is what a person sees as the window
// appearing; a window manager's own windows and pop-ups (override-redirect)
// do not count.
//
// Usage: first_map PROGRAM [ARGUMENT...]     exit code 0, or 1 when the
// display cannot be opened, the program cannot start or ends before any
// window is mapped, or no window is mapped within 30 s.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

extern char** environ;

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int fail(const char* what) {
    std::fprintf(stderr, "first_map: %s\n", what);
    return 1;
}

void endChild(pid_t child) {
    kill(child, SIGTERM);
    for (int waited = 0; waited < 200; ++waited) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            return;
        }
        poll(nullptr, 0, 10);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return fail("usage: first_map PROGRAM [ARGUMENT...]");
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        return fail("cannot open the display");
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that the mask holds before the program starts.
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error{
            xcb_request_check(connection, xcb_change_window_attributes_checked(
                                              connection, root, XCB_CW_EVENT_MASK, &mask)),
            &std::free};
        error) {
        return fail("cannot watch the display's windows");
    }

    const double start = nowMs();
    pid_t child = 0;
    if (posix_spawn(&child, argv[1], nullptr, nullptr, argv + 1, environ) != 0) {
        return fail("cannot start the program");
    }
    pollfd display{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (nowMs() - start < 30'000) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped =
                (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect == 0;
            std::free(event);
            if (mapped) {
                const double firstMap = nowMs() - start;
                std::printf("%.3f\n", firstMap);
                endChild(child);
                xcb_disconnect(connection);
                return 0;
            }
        }
        if (xcb_connection_has_error(connection) != 0) {
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) {
            xcb_disconnect(connection);
            return fail("the program ended before it mapped a window");
        }
        poll(&display, 1, 5);
    }
    endChild(child);
    xcb_disconnect(connection);
    return fail("no window was mapped");
}
