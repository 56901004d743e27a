// How long a window leaves the window manager's pings unanswered: sends
// _NET_WM_PING to a window every 20 ms for a given time and prints the
// longest wait for an answer (a ping still unanswered at the end counts
// until then), in milliseconds, when the first answer came, and the number of
// pings sent and answered.
// Usage: qolt-ping-stall WINDOW-ID SECONDS
// With SECONDS 0 it waits, for 30 s at most, until one ping is answered and
// exits 0 then (the window answers at all), else 1.
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qolt-ping-stall WINDOW-ID SECONDS\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double seconds = std::atof(argv[2]);
    const bool untilAnswered = seconds <= 0;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0)
        return 2;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    // Answers go to the root window for the window manager, sent for the
    // structure (or substructure) notices there: selecting those delivers
    // them here too.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = Atom(c, "_NET_WM_PING");

    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start +
        std::chrono::milliseconds(untilAnswered ? 30000 : static_cast<long>(seconds * 1000));
    std::map<std::uint32_t, Clock::time_point> waiting; // by the ping's number
    std::uint32_t sent = 0;
    std::uint32_t answered = 0;
    double longest = 0;
    double firstAnswer = -1; // from the start

    Clock::time_point nextPing = start;
    while (Clock::now() < end) {
        const Clock::time_point now = Clock::now();
        if (now >= nextPing) {
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = protocols;
            event.data.data32[0] = ping;
            event.data.data32[1] = ++sent; // the "timestamp" comes back as it went
            event.data.data32[2] = window;
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&event));
            xcb_flush(c);
            waiting[sent] = now;
            nextPing += std::chrono::milliseconds(20);
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        const auto wait = std::max<long>(0, static_cast<long>(Ms(nextPing - Clock::now())));
        poll(&fd, 1, static_cast<int>(std::min<long>(wait, 20)));
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                if (m->type == protocols && m->data.data32[0] == ping) {
                    auto found = waiting.find(m->data.data32[1]);
                    if (found != waiting.end()) {
                        longest = std::max(longest, Ms(Clock::now() - found->second));
                        if (firstAnswer < 0)
                            firstAnswer = Ms(Clock::now() - start);
                        waiting.erase(found);
                        ++answered;
                    }
                }
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c) != 0)
            break;
        if (untilAnswered && answered > 0)
            break;
    }
    const Clock::time_point stop = Clock::now();
    for (const auto& [number, when] : waiting)
        longest = std::max(longest, Ms(stop - when));
    xcb_disconnect(c);
    if (untilAnswered)
        return answered > 0 ? 0 : 1;
    std::printf("first answer after %.0f ms, longest %.1f ms, %u pings, %u answered\n", firstAnswer,
                longest, sent, answered);
    return 0;
}
