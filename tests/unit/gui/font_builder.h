// Builds small TrueType fonts in memory: a table directory with head, hhea,
// hmtx, loca (long offsets), glyf and a cmap of chosen subtables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orlith::test {

// Coordinates are in font units. on_curve becomes the whole flag byte, 1 or 0.
struct OutlinePoint {
    std::int16_t x, y;
    bool on_curve = true;
};

// When compound is set, glyph_bytes ignores contours and writes only a fixed header.
struct GlyphOutline {
    std::vector<std::vector<OutlinePoint>> contours;  // none: an empty glyph (a space)
    bool compound = false;
};

// With idRangeOffset written as 0, codes start..end map to code + delta modulo 65536.
struct CmapSegment {
    std::uint16_t start, end;
    std::int16_t delta = 0;
};

// Only format 4 uses segments. Any other format gets a short fixed header, and its segments are
// ignored.
struct CmapSubtable {
    std::uint16_t platform = 3, encoding = 1;
    std::uint16_t format = 4;
    std::vector<CmapSegment> segments;
};

struct FontSpec {
    std::uint16_t units_per_em = 16;
    std::int16_t ascent = 12, descent = -4, line_gap = 0;
    // glyphs and advances are written independently, and hhea records advances.size().
    std::vector<GlyphOutline> glyphs;  // glyph index order; 0 is the missing glyph
    std::vector<std::uint16_t> advances;
    std::vector<CmapSubtable> cmaps;
};

class Bytes {
public:
    void u8(std::uint32_t v) { data.push_back(static_cast<char>(v & 0xFF)); }
    // Big-endian: the high byte goes first and only the low bits of v are kept, so u16(0x1234)
    // appends 0x12, 0x34.
    void u16(std::uint32_t v) { u8(v >> 8), u8(v); }
    void u32(std::uint32_t v) { u16(v >> 16), u16(v); }
    std::string data;
};

inline std::string glyph_bytes(const GlyphOutline& g) {
    Bytes b;
    if (g.compound) {
        b.u16(0xFFFF);
        for (int i = 0; i < 4; ++i) b.u16(0);
        b.u32(0);
        return b.data;
    }
    if (g.contours.empty()) return {};
    // Layout for a simple glyph with n contours and P points is 10 + 2n + 2 + P + 2P + 2P bytes.
    // One contour of 3 points gives 29.
    b.u16(static_cast<std::uint16_t>(g.contours.size()));
    for (int i = 0; i < 4; ++i) b.u16(0);
    std::uint32_t end = 0;
    for (const auto& c : g.contours) {
        // End-point indices are cumulative: contours of 3 and 4 points give 2 and 6.
        end += static_cast<std::uint32_t>(c.size());
        b.u16(end - 1);
    }
    b.u16(0);  // no instructions
    for (const auto& c : g.contours)
        for (const auto& p : c) b.u8(p.on_curve ? 1 : 0);  // 16-bit deltas for both axes
    // Coordinates are stored as deltas from the previous point across all contours, starting at 0,
    // with x and y done separately. For points (2,3),(5,1), x is 2, 3 and y is 3, 0xFFFE.
    std::int32_t prev = 0;
    for (const auto& c : g.contours)
        for (const auto& p : c) b.u16(static_cast<std::uint16_t>(p.x - prev)), prev = p.x;
    prev = 0;
    for (const auto& c : g.contours)
        for (const auto& p : c) b.u16(static_cast<std::uint16_t>(p.y - prev)), prev = p.y;
    return b.data;
}

inline std::string cmap_bytes(const std::vector<CmapSubtable>& subs) {
    Bytes head, body;
    head.u16(0);
    head.u16(static_cast<std::uint16_t>(subs.size()));
    // Body offsets start after the 4-byte header and 8 bytes per record. With two subtables, the
    // first is at 20 and the second at 20 + the first's size.
    const std::uint32_t base = 4 + 8 * static_cast<std::uint32_t>(subs.size());
    for (const auto& s : subs) {
        head.u16(s.platform);
        head.u16(s.encoding);
        head.u32(base + static_cast<std::uint32_t>(body.data.size()));
        if (s.format != 4) {
            body.u16(s.format);
            body.u16(0);
            body.u32(20);
            body.u32(0);
            body.u32(0);
            continue;
        }
        const std::uint16_t n = static_cast<std::uint16_t>(s.segments.size());
        body.u16(4);
        // Seven header words, the pad word and four arrays of n give 16 + 8n, matching the bytes
        // written. The segments are written as given, with no extra segment appended.
        body.u16(16 + 8 * n);
        body.u16(0);
        body.u16(2 * n);
        body.u16(0), body.u16(0), body.u16(0);
        for (const auto& g : s.segments) body.u16(g.end);
        body.u16(0);
        for (const auto& g : s.segments) body.u16(g.start);
        for (const auto& g : s.segments) body.u16(static_cast<std::uint16_t>(g.delta));
        for (std::size_t i = 0; i < n; ++i) body.u16(0);
    }
    return head.data + body.data;
}

inline std::string build_font(const FontSpec& f) {
    Bytes head;
    head.u32(0x00010000);
    head.u32(0);
    head.u32(0);
    head.u32(0x5F0F3CF5);
    head.u16(0);
    head.u16(f.units_per_em);
    for (int i = 0; i < 16; ++i) head.u8(0);  // created, modified
    for (int i = 0; i < 4; ++i) head.u16(0);  // bounding box
    head.u16(0), head.u16(8), head.u16(2);
    head.u16(1);  // long loca offsets
    head.u16(0);

    Bytes hhea;
    hhea.u32(0x00010000);
    // The casts keep two's complement, so descent −4 is stored as 0xFFFC.
    hhea.u16(static_cast<std::uint16_t>(f.ascent));
    hhea.u16(static_cast<std::uint16_t>(f.descent));
    hhea.u16(static_cast<std::uint16_t>(f.line_gap));
    for (int i = 0; i < 12; ++i) hhea.u16(0);
    hhea.u16(static_cast<std::uint16_t>(f.advances.size()));

    Bytes hmtx;
    // Each metric is the advance followed by a zero side bearing.
    for (std::uint16_t a : f.advances) hmtx.u16(a), hmtx.u16(0);

    Bytes loca;
    std::string glyf;
    for (const auto& g : f.glyphs) {
        // loca gets glyphs.size() + 1 offsets, and a glyph's length is the next offset minus its
        // own. An empty glyph (size 0) followed by a 29-byte one gives 0, 0, 29.
        loca.u32(static_cast<std::uint32_t>(glyf.size()));
        glyf += glyph_bytes(g);
    }
    loca.u32(static_cast<std::uint32_t>(glyf.size()));

    // Tags are listed in ascending order.
    const std::vector<std::pair<const char*, std::string>> tables = {
        {"cmap", cmap_bytes(f.cmaps)}, {"glyf", glyf}, {"head", head.data},
        {"hhea", hhea.data},           {"hmtx", hmtx.data}, {"loca", loca.data}};
    Bytes out;
    out.u32(0x00010000);
    out.u16(static_cast<std::uint16_t>(tables.size()));
    out.u16(0), out.u16(0), out.u16(0);
    // Data starts after the 12-byte header and 16 bytes per record: 108 for six tables.
    std::uint32_t offset = 12 + 16 * static_cast<std::uint32_t>(tables.size());
    std::string body;
    for (const auto& [tag, bytes] : tables) {
        for (int i = 0; i < 4; ++i) out.u8(static_cast<std::uint8_t>(tag[i]));
        // The checksum is left 0.
        out.u32(0);
        out.u32(offset + static_cast<std::uint32_t>(body.size()));
        // The length is recorded unpadded, while the body is padded to 4 bytes so every later
        // offset stays 4-aligned. A 29-byte glyf gets 3 zero bytes.
        out.u32(static_cast<std::uint32_t>(bytes.size()));
        body += bytes;
        while (body.size() % 4) body += '\0';
    }
    return out.data + body;
}

}  // namespace orlith::test
