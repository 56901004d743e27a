// qolt-info FILE...: the font reader's scripting face. Prints one JSON object
// per file, one per line, in argument order:
//   {"path":...,"title":...,"valid":true|false,"names":[...]}
// The files are read in parallel; the output keeps the argument order.
// Exit status: 0 when every file was valid, 1 when any was not, 2 for a usage
// or output error. `qolt-info --help` (or -h) prints the usage and exits 0.
#include "fontfile/CTTFInfo.h"
#include "platform/Processors.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Appends `s` as a JSON string. Bytes that are not well-formed UTF-8 come out
// as U+FFFD, one for each maximal bad sequence.
void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        // A run of ASCII that needs no escape goes out at once.
        std::size_t plain = i;
        while (plain < s.size() && static_cast<unsigned char>(s[plain]) >= 0x20 &&
               static_cast<unsigned char>(s[plain]) <= 0x7F && s[plain] != '"' && s[plain] != '\\')
            ++plain;
        if (plain > i) {
            out.append(s.data() + i, plain - i);
            i = plain;
            continue;
        }
        const std::size_t start = i;
        const char32_t cp = platform::DecodeUtf8(s, i);
        if (cp == platform::kReplacementCharacter) {
            out += "\xEF\xBF\xBD";
        } else if (cp >= 0x80) {
            out.append(s.data() + start, i - start);
        } else if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp < 0x20) {
            out += "\\u00";
            out += kHex[cp >> 4];
            out += kHex[cp & 0xF];
        } else {
            out += static_cast<char>(cp);
        }
    }
    out += '"';
}

void AppendRecord(std::string& out, const CTTFInfo& info) {
    out += "{\"path\":";
    AppendJsonString(out, info.m_strPath);
    out += ",\"title\":";
    AppendJsonString(out, info.m_strFileTitle);
    out += info.m_bValid ? ",\"valid\":true,\"names\":[" : ",\"valid\":false,\"names\":[";
    for (std::size_t i = 0; i < info.m_aNames.size(); ++i) {
        if (i > 0)
            out += ',';
        AppendJsonString(out, info.m_aNames[i]);
    }
    out += "]}\n";
}

constexpr const char* kUsage =
    "usage: qolt-info FILE...\n"
    "Reads the naming table of each TrueType FILE and prints one JSON object per\n"
    "file, one per line, in argument order:\n"
    "  {\"path\":...,\"title\":...,\"valid\":true|false,\"names\":[name IDs 0 to 7]}\n"
    "Exit status: 0 when every file was valid, 1 when any was not, 2 for a usage\n"
    "or output error. Name a file called --help or -h as ./--help or ./-h.\n";

// The files are read on every processor, a batch at a time; the batches are
// written in argument order as they are done, while at most a few batches
// wait for the writer.
class ParallelRecords {
public:
    ParallelRecords(int argc, char** argv) : m_argc(static_cast<std::size_t>(argc)), m_argv(argv) {
        const unsigned threads = platform::UsableProcessorCount();
        const std::size_t files = static_cast<std::size_t>(argc - 1);
        m_nBatches = (files + kBatch - 1) / kBatch;
        m_nAhead = 16 * static_cast<std::size_t>(threads);
        m_aOut.resize(std::min(m_nBatches, m_nAhead));
        m_aDone.assign(m_aOut.size(), false);
        const unsigned helpers =
            m_nBatches > 1 ? static_cast<unsigned>(std::min<std::size_t>(threads, m_nBatches)) - 1
                           : 0;
        for (unsigned t = 0; t < helpers; ++t)
            m_threads.emplace_back([this] { Work(); });
    }
    ~ParallelRecords() {
        for (std::thread& t : m_threads)
            t.join();
    }

    // Writes every record in argument order; the calling thread reads too.
    void WriteAll(std::FILE* out) {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_nWritten < m_nBatches) {
            if (m_aDone[Slot(m_nWritten)]) {
                std::string text;
                text.swap(m_aOut[Slot(m_nWritten)]);
                m_aDone[Slot(m_nWritten)] = false;
                ++m_nWritten;
                const bool room = m_nWaiting > 0 && CanClaim();
                lock.unlock();
                if (room)
                    m_cvReaders.notify_one();
                std::fwrite(text.data(), 1, text.size(), out);
                lock.lock();
            } else if (CanClaim()) {
                ReadBatch(lock);
            } else {
                m_cvWriter.wait(lock, [&] { return m_aDone[Slot(m_nWritten)] || CanClaim(); });
            }
        }
    }

    bool AllValid() const { return m_bAllValid; }

private:
    static constexpr std::size_t kBatch = 32;

    // Holding the lock: a batch is left to read, not too far ahead of the
    // writer (memory stays bounded).
    bool CanClaim() const { return m_nNext < m_nBatches && m_nNext < m_nWritten + m_nAhead; }

    void Work() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            ++m_nWaiting;
            m_cvReaders.wait(lock, [&] { return m_nNext >= m_nBatches || CanClaim(); });
            --m_nWaiting;
            if (m_nNext >= m_nBatches)
                return;
            ReadBatch(lock);
        }
    }

    // Holding the lock: claims the next batch, reads it without the lock, and
    // hands its text to the writer.
    void ReadBatch(std::unique_lock<std::mutex>& lock) {
        const std::size_t batch = m_nNext++;
        lock.unlock();
        std::string text;
        bool valid = true;
        const std::size_t first = 1 + batch * kBatch;
        const std::size_t end = std::min(first + kBatch, m_argc);
        for (std::size_t i = first; i < end; ++i) {
            const CTTFInfo info(m_argv[i]);
            valid = valid && info.m_bValid;
            AppendRecord(text, info);
        }
        lock.lock();
        m_aOut[Slot(batch)].swap(text);
        m_aDone[Slot(batch)] = true;
        m_bAllValid = m_bAllValid && valid;
        // The writer waits only for the batch that is next in order.
        if (batch == m_nWritten)
            m_cvWriter.notify_one();
    }

    std::size_t Slot(std::size_t batch) const { return batch % m_aOut.size(); }

    const std::size_t m_argc;
    char** const m_argv;
    std::size_t m_nBatches = 0;
    std::size_t m_nAhead = 0;
    std::mutex m_mutex;
    std::condition_variable m_cvWriter;  // the next batch in order is done, or one can be read
    std::condition_variable m_cvReaders; // a batch may be read
    unsigned m_nWaiting = 0;             // readers waiting for room
    std::size_t m_nNext = 0;             // the next batch to read
    std::size_t m_nWritten = 0;          // batches written
    std::vector<std::string> m_aOut;
    std::vector<bool> m_aDone;
    bool m_bAllValid = true;
    std::vector<std::thread> m_threads;
};

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    if (argc < 2) {
        std::fputs("usage: qolt-info FILE...\n", stderr);
        return 2;
    }
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    bool allValid = true;
    {
        ParallelRecords records(argc, argv);
        records.WriteAll(stdout);
        allValid = records.AllValid();
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("qolt-info: cannot write the output\n", stderr);
        return 2;
    }
    return allValid ? 0 : 1;
}
