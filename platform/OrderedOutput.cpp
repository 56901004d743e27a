#include "platform/OrderedOutput.h"

#include "platform/WholeTransfer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <map>
#include <new>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr int kPipeBytes = 1 << 20;

struct Child {
    pid_t pid = -1;
    int fd = -1;     // the read end of its pipe
    int status = -1; // how it ended, once it has been waited for
    bool ended = false;
};

// Waits for a child; false when it did not end well (a signal, a failed
// write), which leaves its parts unsent.
bool EndedWell(Child& c) {
    if (!c.ended) {
        int status = 0;
        while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        c.status = status;
        c.ended = true;
    }
    return WIFEXITED(c.status) && WEXITSTATUS(c.status) <= 1;
}

OrderedResult InThisProcess(std::size_t parts,
                            const std::function<bool(std::size_t, std::string&)>& produce,
                            std::FILE* out) {
    bool all = true;
    std::string text;
    for (std::size_t part = 0; part < parts; ++part) {
        text.clear();
        all = produce(part, text) && all;
        if (std::fwrite(text.data(), 1, text.size(), out) != text.size())
            return OrderedResult::kFailed;
    }
    return all ? OrderedResult::kAllTrue : OrderedResult::kSomeFalse;
}

// Between the parent and its children: the next part to take, and how many
// parts the parent has written.
struct SharedCounts {
    std::atomic<std::uint64_t> next{0};
    std::atomic<std::uint64_t> written{0};
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "shared between processes");

// Parts a child may take ahead of the writer, per child: the parent holds at
// most this many that came early.
constexpr std::uint64_t kAheadPerChild = 16;

// One part as a child sends it: the part's number and its text's length,
// then the text.
struct PartHeader {
    std::uint64_t part;
    std::uint64_t length;
};

// The child's whole life: parts taken as it gets to them, so a child that is
// slowed down takes fewer.
[[noreturn]] void RunChild(SharedCounts& counts, std::size_t parts, std::uint64_t ahead, int fd,
                           const std::function<bool(std::size_t, std::string&)>& produce) {
    bool all = true;
    std::string text;
    for (;;) {
        const std::uint64_t part = counts.next.fetch_add(1);
        if (part >= parts)
            break;
        while (part >= counts.written.load() + ahead) {
            const timespec pause{0, 200'000};
            nanosleep(&pause, nullptr);
        }
        text.clear();
        all = produce(static_cast<std::size_t>(part), text) && all;
        const PartHeader header{part, text.size()};
        if (!WriteAll(fd, reinterpret_cast<const char*>(&header), sizeof header) ||
            !WriteAll(fd, text.data(), text.size()))
            _exit(3);
    }
    // No exit handlers and no stdio flush: those are the parent's.
    _exit(all ? 0 : 1);
}

void EndChildren(std::vector<Child>& children, bool kill) {
    for (Child& c : children) {
        if (c.fd >= 0)
            close(c.fd);
        if (kill && !c.ended)
            ::kill(c.pid, SIGKILL);
    }
}

} // namespace

OrderedResult ProduceInOrder(std::size_t parts, unsigned processes,
                             const std::function<bool(std::size_t, std::string&)>& produce,
                             std::FILE* out) {
    const std::size_t count = std::min<std::size_t>(std::max(processes, 1u), parts);
    if (count <= 1)
        return InThisProcess(parts, produce, out);

    // Nothing buffered may be written twice, by a child as well.
    if (std::fflush(out) != 0)
        return OrderedResult::kFailed;
    void* mapping = mmap(nullptr, sizeof(SharedCounts), PROT_READ | PROT_WRITE,
                         MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return InThisProcess(parts, produce, out);
    auto* counts = new (mapping) SharedCounts;
    const std::uint64_t ahead = kAheadPerChild * count;
    std::vector<Child> children;
    for (std::size_t k = 0; k < count; ++k) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            break;
        // Room for a child to run well ahead: with the default 64 KiB it would
        // wait for the writer every few parts. Where it is refused, the default.
        fcntl(fds[1], F_SETPIPE_SZ, kPipeBytes);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (const Child& c : children)
                close(c.fd);
            RunChild(*counts, parts, ahead, fds[1], produce);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        children.push_back({pid, fds[0]});
    }
    if (children.empty()) {
        munmap(mapping, sizeof(SharedCounts));
        return InThisProcess(parts, produce, out);
    }

    // Parts come from whichever child has one; they go out in order.
    bool failed = false;
    std::map<std::uint64_t, std::string> early;
    std::vector<pollfd> polls;
    polls.reserve(children.size());
    for (const Child& c : children)
        polls.push_back({c.fd, POLLIN, 0});
    std::size_t open = polls.size();
    while (counts->written.load() < parts && !failed) {
        if (open == 0) {
            failed = true; // every child ended, and parts are missing
            break;
        }
        if (poll(polls.data(), polls.size(), -1) < 0) {
            failed = errno != EINTR;
            continue;
        }
        for (std::size_t k = 0; k < polls.size(); ++k) {
            pollfd& p = polls[k];
            if (p.fd < 0 || p.revents == 0)
                continue;
            PartHeader header{};
            if (!ReadAll(p.fd, reinterpret_cast<char*>(&header), sizeof header)) {
                // The child has ended; if it died, the parts it took never
                // come, and the others may wait for them.
                p.fd = -1;
                --open;
                if (!EndedWell(children[k])) {
                    failed = true;
                    break;
                }
                continue;
            }
            std::string text(static_cast<std::size_t>(header.length), '\0');
            if (header.part >= parts || !ReadAll(p.fd, text.data(), text.size())) {
                failed = true;
                break;
            }
            early.emplace(header.part, std::move(text));
        }
        for (auto it = early.begin(); it != early.end() && it->first == counts->written.load();
             it = early.erase(it)) {
            if (std::fwrite(it->second.data(), 1, it->second.size(), out) != it->second.size())
                failed = true;
            counts->written.fetch_add(1);
        }
    }
    EndChildren(children, failed);
    bool all = true;
    for (Child& c : children) {
        if (!EndedWell(c))
            failed = true;
        else if (WEXITSTATUS(c.status) == 1)
            all = false;
    }
    munmap(mapping, sizeof(SharedCounts));
    if (failed)
        return OrderedResult::kFailed;
    return all ? OrderedResult::kAllTrue : OrderedResult::kSomeFalse;
}

} // namespace platform
