#include "AfxEndSignals.h"

#include "AfxMessageBox.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

volatile std::sig_atomic_t g_bArrived = 0;
int g_wakeFds[2] = {-1, -1};

// Only what is safe in a handler: a flag, and one write that never blocks
// (a full pipe already holds a wake-up).
void OnEndSignal(int) {
    const int savedErrno = errno;
    g_bArrived = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_wakeFds[1], &byte, 1);
    errno = savedErrno;
}

void OnWake(int fd) {
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
    // A dialog or a question on screen returns as if refused; the main loop
    // returns and the application ends the session from there.
    AfxRefuseInteraction();
    QCoreApplication::exit(0);
}

} // namespace

void AfxCatchEndSignals() {
    if (g_wakeFds[0] != -1 || QCoreApplication::instance() == nullptr)
        return;
    if (pipe2(g_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_wakeFds[0] = g_wakeFds[1] = -1;
        return;
    }
    auto* pNotifier =
        new QSocketNotifier(g_wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(pNotifier, &QSocketNotifier::activated, pNotifier,
                     [] { OnWake(g_wakeFds[0]); });

    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes that the signal interrupts go on as if it had not come.
    action.sa_flags = SA_RESTART;
    for (const int signal : kEndSignals) {
        // One ignored when the program started (nohup, a shell's background
        // job) stays ignored: whoever started it asked for that.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

bool AfxEndSignalArrived() {
    return g_bArrived != 0;
}
