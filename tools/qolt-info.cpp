// qolt-info FILE...: the font reader's scripting face. Prints one JSON object
// per file, one per line, in argument order:
//   {"path":...,"title":...,"valid":true|false,"names":[...]}
// Exit status: 0 when every file was valid, 1 when any was not, 2 for a usage
// or output error.
#include "fontfile/CTTFInfo.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The UTF-8 sequence at the start of `s`: its length, and whether it is
// well-formed. A bad sequence is its longest prefix that could still have
// begun a well-formed one (at least one byte), so that it stands for one
// U+FFFD as the Unicode standard recommends. Overlong forms, surrogates and
// code points past U+10FFFF are not well-formed.
struct Utf8Sequence {
    std::size_t length;
    bool wellFormed;
};

Utf8Sequence NextSequence(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80)
        return {1, true};
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3;
        if (b0 == 0xE0)
            lo = 0xA0;
        else if (b0 == 0xED)
            hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4;
        if (b0 == 0xF0)
            lo = 0x90;
        else if (b0 == 0xF4)
            hi = 0x8F;
    } else {
        return {1, false};
    }
    for (std::size_t i = 1; i < need; ++i) {
        if (i >= s.size())
            return {i, false};
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF))
            return {i, false};
    }
    return {need, true};
}

// Appends `s` as a JSON string. Bytes that are not well-formed UTF-8 come out
// as U+FFFD.
void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        const auto [n, wellFormed] = NextSequence(s.substr(i));
        if (!wellFormed) {
            out += "\xEF\xBF\xBD";
            i += n;
            continue;
        }
        if (n > 1) {
            out.append(s.data() + i, n);
            i += n;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[i++]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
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

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: qolt-info FILE...\n", stderr);
        return 2;
    }
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    bool allValid = true;
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const CTTFInfo info(argv[i]);
        allValid = allValid && info.m_bValid;
        line.clear();
        AppendRecord(line, info);
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("qolt-info: cannot write the output\n", stderr);
        return 2;
    }
    return allValid ? 0 : 1;
}
