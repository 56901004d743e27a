#include "DrawingFonts.h"

#include "GlyphFont.h"

#include <QString>

#include <zlib.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace drawingfonts {
namespace {

using sfnt::Bytes;
using sfnt::Put16;
using sfnt::Put32;

void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// One PNG chunk: length, type, data and the CRC over type and data.
void PutChunk(Bytes& png, const char* type, const Bytes& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    Append(body, data);
    Append(png, body);
    Put32(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA, deflate, no interlace
    PutChunk(png, "IHDR", ihdr);
    return png;
}

// `rows` rows of `width` pixels of one RGBA colour (each row its filter byte
// first), compressed as one zlib stream, made row by row.
Bytes CompressedRows(std::uint32_t width, std::uint32_t rows, std::uint32_t rgba = 0) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit");
    Bytes row(std::size_t(width) * 4 + 1, 0);
    for (std::size_t i = 1; i < row.size(); ++i)
        row[i] = static_cast<std::uint8_t>(rgba >> (24 - 8 * ((i - 1) % 4)));
    Bytes out;
    Bytes chunk(1 << 16);
    for (std::uint32_t r = 0; r <= rows; ++r) {
        const bool last = r == rows;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int status = Z_OK;
        do {
            z.next_out = chunk.data();
            z.avail_out = static_cast<uInt>(chunk.size());
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.insert(out.end(), chunk.begin(), chunk.end() - z.avail_out);
        } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    deflateEnd(&z);
    return out;
}

std::uint16_t GlyphCount(const std::vector<sfnt::Table>& tables) {
    for (const auto& t : tables) {
        if (t.tag == "maxp" && t.bytes.size() >= 6)
            return static_cast<std::uint16_t>(t.bytes[4] << 8 | t.bytes[5]);
    }
    return 0;
}

Bytes WithTables(const Bytes& font, std::vector<sfnt::Table> more) {
    auto tables = sfnt::ReadTables(font);
    if (!tables)
        throw std::runtime_error("not an sfnt font");
    for (auto& t : more) {
        std::erase_if(*tables, [&](const sfnt::Table& have) { return have.tag == t.tag; });
        tables->push_back(std::move(t));
    }
    std::sort(tables->begin(), tables->end(),
              [](const sfnt::Table& a, const sfnt::Table& b) { return a.tag < b.tag; });
    return sfnt::BuildSfnt(*tables);
}

std::uint16_t GlyphCount(const Bytes& font) {
    auto tables = sfnt::ReadTables(font);
    return tables ? GlyphCount(*tables) : 0;
}

// Words of each script, cycled through by MixedText.
const char32_t* const kWords[] = {U"Quartz",
                                  U"\u0643\u062A\u0627\u0628",
                                  U"\u05E9\u05DC\u05D5\u05DD",
                                  U"\u0928\u092E\u0938\u094D\u0924\u0947",
                                  U"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35",
                                  U"\u6F22\u5B57",
                                  U"glyph",
                                  U"\u0633\u0644\u0627\u0645"};

void AppendUtf8(std::string& out, char32_t c) {
    out += QString::fromUcs4(&c, 1).toStdString();
}

} // namespace

Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes png = PngHeader(width, height);
    PutChunk(png, "IDAT", CompressedRows(std::min<std::uint32_t>(width, 64), 4));
    PutChunk(png, "IEND", {});
    return png;
}

Bytes SolidPng(std::uint32_t width, std::uint32_t height, std::uint32_t rgba) {
    Bytes png = PngHeader(width, height);
    PutChunk(png, "IDAT", CompressedRows(width, height, rgba));
    PutChunk(png, "IEND", {});
    return png;
}

Bytes WithSbix(const Bytes& font, const std::vector<std::uint16_t>& ppems,
               const std::map<std::uint16_t, Bytes>& images) {
    const std::uint16_t glyphs = GlyphCount(font);
    // The strikes' headers first, then the images, which every strike
    // points at: the file holds each image once. A glyph's image runs from
    // its offset to the next glyph's.
    const std::uint32_t strikeSize = 4 + 4 * (std::uint32_t{glyphs} + 1);
    const std::uint32_t header = 8 + 4 * static_cast<std::uint32_t>(ppems.size());
    const std::uint32_t data = header + strikeSize * static_cast<std::uint32_t>(ppems.size());
    Bytes records;
    std::vector<std::uint32_t> at; // each glyph's record, from the start of the images
    for (std::uint32_t g = 0; g <= glyphs; ++g) {
        at.push_back(static_cast<std::uint32_t>(records.size()));
        auto image = images.find(static_cast<std::uint16_t>(g));
        if (g == glyphs || image == images.end())
            continue;
        Put16(records, 0);
        Put16(records, 0);
        records.insert(records.end(), {'p', 'n', 'g', ' '});
        Append(records, image->second);
    }
    Bytes sbix;
    Put16(sbix, 1);
    Put16(sbix, 1); // draw outlines too
    Put32(sbix, static_cast<std::uint32_t>(ppems.size()));
    for (std::size_t i = 0; i < ppems.size(); ++i)
        Put32(sbix, header + strikeSize * static_cast<std::uint32_t>(i));
    for (std::size_t i = 0; i < ppems.size(); ++i) {
        const std::uint32_t start = header + strikeSize * static_cast<std::uint32_t>(i);
        Put16(sbix, ppems[i]);
        Put16(sbix, 72);
        for (const std::uint32_t offset : at)
            Put32(sbix, data - start + offset);
    }
    Append(sbix, records);
    return WithTables(font, {{"sbix", sbix, 0}});
}

Bytes WithColorLayers(const Bytes& font, unsigned layers, std::uint16_t layerGlyph) {
    const std::uint16_t glyphs = GlyphCount(font);
    const unsigned base = glyphs > 0 ? glyphs - 1u : 0u;
    Bytes colr;
    Put16(colr, 0);
    Put16(colr, static_cast<std::uint16_t>(base));
    Put32(colr, 14);
    Put32(colr, 14 + 6 * base);
    Put16(colr, static_cast<std::uint16_t>(layers));
    // Every base glyph uses the same run of layers.
    for (unsigned g = 1; g <= base; ++g) {
        Put16(colr, g);
        Put16(colr, 0);
        Put16(colr, static_cast<std::uint16_t>(layers));
    }
    for (unsigned i = 0; i < layers; ++i) {
        Put16(colr, layerGlyph);
        Put16(colr, 0);
    }
    Bytes cpal;
    Put16(cpal, 0);
    Put16(cpal, 1); // entries per palette
    Put16(cpal, 1); // palettes
    Put16(cpal, 1); // colour records
    Put32(cpal, 14);
    Put16(cpal, 0);
    cpal.insert(cpal.end(), {0x20, 0x40, 0xC0, 0xFF}); // blue, green, red, alpha
    return WithTables(font, {{"COLR", colr, 0}, {"CPAL", cpal, 0}});
}

Bytes WithSelfSubstitutions(const Bytes& font, unsigned lookups,
                            std::optional<std::uint16_t> into) {
    const std::uint16_t glyphs = GlyphCount(font);
    const std::uint16_t last = glyphs > 0 ? glyphs - 1u : 0u;
    lookups = std::min(lookups, 0xFFFEu);
    const unsigned all = lookups + (into ? 1u : 0u);
    // Script list: DFLT, whose default language uses feature 0; HarfBuzz
    // falls back to it for every script.
    Bytes scripts;
    Put16(scripts, 1);
    scripts.insert(scripts.end(), {'D', 'F', 'L', 'T'});
    Put16(scripts, 8);
    Put16(scripts, 4); // default language system, right after
    Put16(scripts, 0);
    Put16(scripts, 0);      // lookup order
    Put16(scripts, 0xFFFF); // no required feature
    Put16(scripts, 1);
    Put16(scripts, 0);
    // Feature list: 'ccmp', which every shaper applies, with every lookup.
    Bytes features;
    Put16(features, 1);
    features.insert(features.end(), {'c', 'c', 'm', 'p'});
    Put16(features, 8);
    Put16(features, 0);
    Put16(features, all);
    for (unsigned i = 0; i < all; ++i)
        Put16(features, i);
    // Lookup list: the first entry the substitution into `into`, when asked
    // for; every other one points at one single substitution whose coverage
    // is every glyph and whose delta is 0.
    Bytes list;
    Put16(list, all);
    const std::uint32_t first = 2 + 2 * all;
    const std::uint32_t intoSize = 8 + 6 + 2 * std::uint32_t{glyphs} + 8;
    if (into)
        Put16(list, first);
    for (unsigned i = 0; i < lookups; ++i)
        Put16(list, first + (into ? intoSize : 0));
    if (into) {
        Put16(list, 1); // single substitution
        Put16(list, 0);
        Put16(list, 1);
        Put16(list, 8);
        Put16(list, 2); // format 2: a substitute per covered glyph
        Put16(list, 6 + 2 * std::uint32_t{glyphs});
        Put16(list, glyphs);
        for (std::uint16_t g = 0; g < glyphs; ++g)
            Put16(list, *into);
        Put16(list, 2); // coverage: one range
        Put16(list, 1);
        Put16(list, 0);
        Put16(list, last);
        Put16(list, 0);
    }
    Put16(list, 1); // single substitution
    Put16(list, 0);
    Put16(list, 1);
    Put16(list, 8);
    Put16(list, 1); // format 1
    Put16(list, 6);
    Put16(list, 0);
    Put16(list, 2); // coverage: one range
    Put16(list, 1);
    Put16(list, 0);
    Put16(list, last);
    Put16(list, 0);
    Bytes gsub;
    Put32(gsub, 0x00010000);
    Put16(gsub, 10);
    Put16(gsub, static_cast<std::uint32_t>(10 + scripts.size()));
    Put16(gsub, static_cast<std::uint32_t>(10 + scripts.size() + features.size()));
    Append(gsub, scripts);
    Append(gsub, features);
    Append(gsub, list);
    return WithTables(font, {{"GSUB", gsub, 0}});
}

Bytes WithNames(const Bytes& font, const std::string& family, const std::u16string& copyright) {
    const std::u16string f =
        QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())).toStdU16String();
    return sfnt::ReplaceNameTable(font, sfnt::BuildNameTable({
                                            sfnt::MsName(0, copyright),
                                            sfnt::MsName(1, f),
                                            sfnt::MsName(2, u"Regular"),
                                            sfnt::MsName(4, f),
                                            sfnt::MsName(5, u"Version 1.000"),
                                        }));
}

Bytes ManyScriptsFont(const std::string& family) {
    glyphfont::GlyphFontDesc desc;
    desc.family = family;
    desc.advances = glyphfont::PrintableAscii(500);
    const std::pair<char32_t, char32_t> ranges[] = {{0x0621, 0x064A}, {0x05D0, 0x05EA},
                                                    {0x0905, 0x094D}, {0x0E01, 0x0E3A},
                                                    {0x5B57, 0x5B57}, {0x6F22, 0x6F22}};
    for (const auto& [first, last] : ranges) {
        for (char32_t c = first; c <= last; ++c)
            desc.advances[c] = 600;
    }
    return glyphfont::MakeGlyphFont(desc);
}

std::string MixedText(std::size_t characters) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t w = 0; count < characters; ++w) {
        for (const char32_t* c = kWords[w % std::size(kWords)]; *c != 0 && count < characters;
             ++c, ++count)
            AppendUtf8(out, *c);
        if (count < characters) {
            out += ' ';
            ++count;
        }
    }
    return out;
}

std::string WideText(std::size_t bytes) {
    std::string out;
    char32_t c = 0x100;
    for (;;) {
        if (c >= 0xD800 && c < 0xF900)
            c = 0xF900; // past the surrogates and the private use area
        if (c > 0xFFFD)
            c = 0x100;
        std::string one;
        AppendUtf8(one, c);
        if (out.size() + one.size() > bytes)
            return out;
        out += one;
        c += 13;
    }
}

std::vector<DrawingCase> MakeDrawingCases(std::uint32_t bigPngSide) {
    std::vector<DrawingCase> cases;
    // Strikes at every em a sample is drawn at by default, on screens of one
    // to three times the density.
    std::vector<std::uint16_t> ppems;
    for (std::uint16_t p = 8; p <= 96; ++p)
        ppems.push_back(p);
    glyphfont::GlyphFontDesc letters;
    letters.family = "Qolt Claimed Strike";
    letters.advances = glyphfont::PrintableAscii(500);
    // The missing-glyph shape is a small red square.
    std::map<std::uint16_t, Bytes> claims = {{0, SolidPng(16, 16, kMissingRed)}};
    for (char c = 'A'; c <= 'J'; ++c)
        claims[GlyphOf(c)] = PngClaiming(32767, 32767);
    cases.push_back({"sbix-claims-32767.ttf",
                     WithSbix(glyphfont::MakeGlyphFont(letters), ppems, claims), "ABCDEFGHIJ"});
    letters.family = "Qolt Huge Strike";
    cases.push_back({"sbix-real-" + std::to_string(bigPngSide) + ".ttf",
                     WithSbix(glyphfont::MakeGlyphFont(letters), ppems,
                              {{0, SolidPng(16, 16, kMissingRed)},
                               {GlyphOf('A'), SolidPng(bigPngSide, bigPngSide, 0)}}),
                     "AAAAAAAAAA"});
    // Characters of the private use area no face has, each once.
    std::u16string privateUse;
    for (char16_t c = 0xE000; privateUse.size() < 15000; ++c)
        privateUse += c;
    cases.push_back({"copyright-private-use.ttf",
                     WithNames(ManyScriptsFont("Qolt Private Use"), "Qolt Private Use", privateUse),
                     "ABCDEFGHIJ"});
    std::u16string arabic;
    for (std::size_t i = 0; arabic.size() < 29000; ++i)
        arabic += (i % 6 == 5) ? u' ' : static_cast<char16_t>(0x0628 + i % 20);
    cases.push_back(
        {"interface-face-gsub.ttf",
         WithNames(WithSelfSubstitutions(ManyScriptsFont("x"), 5000),
                   "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83"
                   "\xE3\x82\xAF",
                   arabic),
         "ABCDEFGHIJ"});
    cases.push_back({"gsub-5000-lookups.ttf",
                     WithSelfSubstitutions(ManyScriptsFont("Qolt Many Lookups"), 5000),
                     MixedText(10000)});
    glyphfont::GlyphFontDesc layered;
    layered.family = "Qolt Many Layers";
    layered.advances = glyphfont::PrintableAscii(500);
    cases.push_back({"colr-65535-layers.ttf",
                     WithColorLayers(glyphfont::MakeGlyphFont(layered), 65535, GlyphOf('A')),
                     "ABCDEFGHIJ"});
    return cases;
}

} // namespace drawingfonts
