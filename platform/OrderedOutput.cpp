#include "platform/OrderedOutput.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr int kPipeBytes = 1 << 20;

struct Child {
    pid_t pid = -1;
    int fd = -1; // the read end of its pipe
};

// Moves all n bytes with read or write, whatever the pieces they come in.
template <class Call, class Byte> bool Transfer(Call call, int fd, Byte* p, std::size_t n) {
    while (n > 0) {
        const ssize_t done = call(fd, p, n);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        p += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

bool WriteAll(int fd, const char* p, std::size_t n) {
    return Transfer(::write, fd, p, n);
}

bool ReadAll(int fd, char* p, std::size_t n) {
    return Transfer(::read, fd, p, n);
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

// The child's whole life: its parts, each as a length and the text.
[[noreturn]] void RunChild(std::size_t first, std::size_t step, std::size_t parts, int fd,
                           const std::function<bool(std::size_t, std::string&)>& produce) {
    bool all = true;
    std::string text;
    for (std::size_t part = first; part < parts; part += step) {
        text.clear();
        all = produce(part, text) && all;
        const std::uint64_t length = text.size();
        if (!WriteAll(fd, reinterpret_cast<const char*>(&length), sizeof length) ||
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
        if (kill)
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
            RunChild(k, count, parts, fds[1], produce);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        children.push_back({pid, fds[0]});
    }
    if (children.size() < count) {
        // Too few children for the parts given out: all of it here.
        EndChildren(children, true);
        for (const Child& c : children)
            waitpid(c.pid, nullptr, 0);
        return InThisProcess(parts, produce, out);
    }

    bool failed = false;
    std::string text;
    for (std::size_t part = 0; part < parts && !failed; ++part) {
        const Child& c = children[part % count];
        std::uint64_t length = 0;
        failed = !ReadAll(c.fd, reinterpret_cast<char*>(&length), sizeof length);
        if (!failed) {
            text.resize(static_cast<std::size_t>(length));
            failed = !ReadAll(c.fd, text.data(), text.size()) ||
                     std::fwrite(text.data(), 1, text.size(), out) != text.size();
        }
    }
    EndChildren(children, failed);
    bool all = true;
    for (const Child& c : children) {
        int status = 0;
        while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
            failed = true;
        else if (WEXITSTATUS(status) == 1)
            all = false;
    }
    if (failed)
        return OrderedResult::kFailed;
    return all ? OrderedResult::kAllTrue : OrderedResult::kSomeFalse;
}

} // namespace platform
