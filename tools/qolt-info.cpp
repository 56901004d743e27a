// qolt-info FILE...: the font reader's scripting face. Prints one JSON object
// per file, one per line, in argument order:
//   {"path":...,"title":...,"valid":true|false,"names":[...]}
// The files are read in parallel; the output keeps the argument order.
// Exit status: 0 when every file was valid, 1 when any was not, 2 for a usage
// or output error. `qolt-info --help` (or -h) prints the usage and exits 0.
#include "fontfile/CTTFInfo.h"
#include "platform/OrderedOutput.h"
#include "platform/Processors.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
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
    "  {\"path\":...,\"title\":...,\"valid\":true|false,\"names\":[...]}\n"
    "where names holds the file's name strings by name ID, from 0 up to the\n"
    "highest ID it has (a missing ID is an empty string).\n"
    "Exit status: 0 when every file was valid, 1 when any was not, 2 for a usage\n"
    "or output error. Name a file called --help or -h as ./--help or ./-h.\n";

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

    // The files are read by a process per processor, a batch at a time, and
    // written in argument order.
    constexpr std::size_t kBatch = 64;
    const auto files = static_cast<std::size_t>(argc - 1);
    const platform::OrderedResult result =
        platform::ProduceInOrder((files + kBatch - 1) / kBatch, platform::UsableProcessorCount(),
                                 [&](std::size_t batch, std::string& text) {
                                     bool valid = true;
                                     const std::size_t end = std::min(files, (batch + 1) * kBatch);
                                     for (std::size_t i = batch * kBatch; i < end; ++i) {
                                         const CTTFInfo info(argv[i + 1]);
                                         valid = valid && info.m_bValid;
                                         AppendRecord(text, info);
                                     }
                                     return valid;
                                 },
                                 stdout);
    const bool allValid = result == platform::OrderedResult::kAllTrue;
    if (result == platform::OrderedResult::kFailed || std::fflush(stdout) != 0 ||
        std::ferror(stdout)) {
        std::fputs("qolt-info: cannot write the output\n", stderr);
        return 2;
    }
    return allValid ? 0 : 1;
}
