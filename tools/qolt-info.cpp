// qolt-info FILE...: the font reader's scripting face. Prints one JSON object
// per font face, one per line, in argument order, the faces of a collection
// in their order:
//   {"path":...,"title":...,"valid":true|false,"flavour":...,"names":[...]}
// with "face" after "flavour" for a face of a collection; a file that is no
// sfnt has no "flavour". The files are read in parallel; the output keeps the
// argument order. Exit status: 0 when every file was valid for the viewer, 1
// when any was not, 2 for a usage or output error. `qolt-info --help` (or -h)
// prints the usage and exits 0.
#include "fontfile/SfntFaces.h"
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

const char* FlavourName(fontfile::SfntFlavour flavour) {
    switch (flavour) {
    case fontfile::SfntFlavour::kTrueType:
        return "truetype";
    case fontfile::SfntFlavour::kCff:
        return "cff";
    case fontfile::SfntFlavour::kApple:
        return "apple";
    case fontfile::SfntFlavour::kCollection:
        return "collection";
    case fontfile::SfntFlavour::kNone:
        break;
    }
    return nullptr;
}

// One line: the face's names, or none when `face` is null (no sfnt, or a
// collection that lists no face).
void AppendRecord(std::string& out, const fontfile::SfntFaces& file, const fontfile::SfntFace* face,
                  bool valid) {
    out += "{\"path\":";
    AppendJsonString(out, file.path);
    out += ",\"title\":";
    AppendJsonString(out, file.title);
    out += valid ? ",\"valid\":true" : ",\"valid\":false";
    if (const char* flavour = FlavourName(file.flavour)) {
        out += ",\"flavour\":\"";
        out += flavour;
        out += '"';
        if (face != nullptr && file.flavour == fontfile::SfntFlavour::kCollection) {
            out += ",\"face\":";
            out += std::to_string(face->index);
        }
    }
    out += ",\"names\":[";
    if (face != nullptr) {
        for (std::size_t i = 0; i < face->names.size(); ++i) {
            if (i > 0)
                out += ',';
            AppendJsonString(out, face->names[i]);
        }
    }
    out += "]}\n";
}

// Every line of one file; returns whether the viewer reads it.
bool AppendFile(std::string& out, const char* path) {
    const fontfile::SfntFaces file = fontfile::ReadSfntFaces(path);
    const bool valid = file.ValidForViewer();
    if (file.faces.empty())
        AppendRecord(out, file, nullptr, valid);
    for (const fontfile::SfntFace& face : file.faces)
        AppendRecord(out, file, &face, valid);
    return valid;
}

constexpr const char* kUsage =
    "usage: qolt-info FILE...\n"
    "Reads the naming table of each font FILE and prints one JSON object per\n"
    "face, one per line, in argument order:\n"
    "  {\"path\":...,\"title\":...,\"valid\":true|false,\"flavour\":...,\"names\":[...]}\n"
    "valid is true when the file is a TrueType file the viewer reads. flavour is\n"
    "\"truetype\", \"cff\" (OpenType with CFF outlines), \"apple\" (Apple's 'true')\n"
    "or \"collection\"; a collection (.ttc, .otc) gives one object per face, in\n"
    "its order, each with \"face\":N (its index) after the flavour. A file that is\n"
    "no font has no flavour. names holds the face's name strings by name ID,\n"
    "from 0 up to the highest ID it has (a missing ID is an empty string); it is\n"
    "empty when the face's naming table cannot be read.\n"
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
                                     for (std::size_t i = batch * kBatch; i < end; ++i)
                                         valid = AppendFile(text, argv[i + 1]) && valid;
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
