/*
 * Turns font files into distance-field glyphs packed in one atlas, and places text as quads that
 * refer to it. Load appends faces; Get answers from the cache or has Bake search the faces in
 * order and store a picture. LayoutText splits text into coloured code points, breaks them into
 * lines and scales atlas metrics to the wanted size. Measuring and word breaking run that same
 * layout, so their widths agree with what is drawn. Load the faces before the first Get, because a
 * cached glyph is not baked again.
 */
#include "render/Font.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace render {

// info points into data, so the bytes must not move or change while the face is in use. Holding
// each Face by unique_ptr keeps it in place when faces_ grows.
struct Font::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.f;
};

Font::Font() : atlas_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {}
// Defined here because destroying faces_ needs the complete Face, which the header only declares.
Font::~Font() = default;

bool Font::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font " + path;
        return false;
    }
    auto face = std::make_unique<Face>();
    face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        if (error) *error = "not a TrueType font: " + path;
        return false;
    }
    face->scale = stbtt_ScaleForPixelHeight(&face->info, kBasePx);
    // Line metrics come from the first face alone, so fallback letters share its baseline. The
    // font stores descent as negative below the baseline, hence the flipped sign.
    if (faces_.empty()) {
        int a, d, g;
        stbtt_GetFontVMetrics(&face->info, &a, &d, &g);
        ascent_ = a * face->scale;
        descent_ = -d * face->scale;
        lineGap_ = g * face->scale;
    }
    faces_.push_back(std::move(face));
    return true;
}

bool Font::Bake(uint32_t cp, Glyph& g) {
    Face* face = nullptr;
    int index = 0;
    for (auto& f : faces_) {
        index = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
        if (index) {
            face = f.get();
            break;
        }
    }
    if (!face) {
        // Ends the recursion: Get('?') comes back here, and if no face has '?' either, the glyph
        // stays blank with zero advance.
        if (cp == 0xFFFD || cp == '?') return false;
        g = Get('?');
        return true;
    }
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&face->info, index, &adv, &lsb);
    g.advance = adv * face->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline lies at 128 and the value falls by 127 / 6, about 21.2, per pixel outwards,
    // reaching 1 at the edge of the padding. kDistancePerPixel is this slope over 255, so the two
    // must change together.
    unsigned char* sdf = stbtt_GetGlyphSDF(&face->info, face->scale, index, kPadding, 128,
                                           127.f / kPadding, &w, &h, &xoff, &yoff);
    if (!sdf) return true;  // blank glyph (space)
    // Rows fill from left to right with a free pixel between glyphs. With penX_ at 1000, a glyph
    // 30 wide would need 1031, so it starts a new row below the tallest glyph of this one.
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowH_ + 1;
        rowH_ = 0;
    }
    // The glyph stays invisible but keeps its advance, so the rest of the text does not shift.
    if (penY_ + h + 1 > kAtlasSize) {
        stbtt_FreeSDF(sdf, nullptr);
        if (!full_) engine::Log::Warning("font atlas is full; some letters are not drawn");
        full_ = true;
        return true;
    }
    for (int row = 0; row < h; ++row)
        std::copy(sdf + row * w, sdf + row * w + w, atlas_.begin() + (penY_ + row) * kAtlasSize + penX_);
    stbtt_FreeSDF(sdf, nullptr);
    g.x0 = static_cast<float>(xoff);
    g.y0 = static_cast<float>(yoff);
    g.x1 = static_cast<float>(xoff + w);
    g.y1 = static_cast<float>(yoff + h);
    g.u0 = static_cast<float>(penX_) / kAtlasSize;
    g.v0 = static_cast<float>(penY_) / kAtlasSize;
    g.u1 = static_cast<float>(penX_ + w) / kAtlasSize;
    g.v1 = static_cast<float>(penY_ + h) / kAtlasSize;
    g.visible = true;
    penX_ += w + 1;
    rowH_ = std::max(rowH_, h);
    dirty_ = true;
    return true;
}

// Blank results are cached too, so a missing letter is searched for once. The reference stays
// valid while other glyphs are added, since unordered_map does not move its elements.
const Glyph& Font::Get(uint32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!faces_.empty()) Bake(cp, g);
    return glyphs_.emplace(cp, g).first->second;
}

float Font::Kerning(uint32_t a, uint32_t b) const {
    if (faces_.empty()) return 0.f;
    const Face& f = *faces_[0];
    return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)) * f.scale;
}

// The order matters to a caller that loads the list in sequence: the first file becomes the main
// face. The list is empty when nothing is found.
std::vector<std::string> Font::DefaultFontFiles() {
    std::vector<std::string> out;
    auto exists = [](const std::string& p) { return std::ifstream(p).good(); };
    const char* known[] = {
        "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
        "/usr/share/fonts/opentype/quicksand/Quicksand-Bold.otf",
    };
    for (const char* k : known)
        if (exists(k)) {
            out.push_back(k);
            break;
        }
    if (out.empty()) {
        // Fixed query, no outside input: ask fontconfig where Quicksand lives.
        if (FILE* p = popen("fc-match -f '%{file}' 'Quicksand:bold' 2>/dev/null", "r")) {
            char buf[512] = {};
            size_t n = fread(buf, 1, sizeof buf - 1, p);
            pclose(p);
            std::string f(buf, n);
            // fc-match names its closest font even when Quicksand is absent, so the answer is
            // checked by name; leaving out the first letter accepts either case.
            if (f.find("uicksand") != std::string::npos && exists(f)) out.push_back(f);
        }
    }
    // DejaVu covers the letters Quicksand lacks.
    for (const char* k : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (exists(k)) {
            out.push_back(k);
            break;
        }
    return out;
}

namespace {

struct Pending {
    uint32_t cp;
    engine::Color color;
};

}  // namespace

TextLayout LayoutText(Font& font, const std::string& markup, const engine::Color& base, float x, float y,
                      float sizePx, TextAlign align, float maxWidth, bool rich) {
    TextLayout out;
    if (!font.loaded() || font.lineHeight() <= 0.f || !(sizePx > 0.f)) return out;
    // Converts atlas pixels to target pixels: without a line gap lineHeight() is 48, so sizePx 24
    // gives k = 0.5.
    const float k = sizePx / font.lineHeight();
    // Flatten to code points with colours, then break into lines.
    std::vector<Pending> cps;
    std::vector<TextRun> runs = rich ? ParseRichText(markup, base) : std::vector<TextRun>{{markup, base}};
    for (auto& run : runs)
        for (size_t i = 0; i < run.text.size();) cps.push_back({NextCodepoint(run.text, i), run.color});

    // Wrapping, line width and pen movement all use this one step, kerning included, so they
    // cannot drift apart.
    auto advance = [&](size_t i) {
        float a = font.Get(cps[i].cp).advance;
        if (i + 1 < cps.size()) a += font.Kerning(cps[i].cp, cps[i + 1].cp);
        return a * k;
    };
    std::vector<std::pair<size_t, size_t>> lines;  // [begin, end)
    size_t lineStart = 0, lastSpace = SIZE_MAX;
    float w = 0.f;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (cps[i].cp == '\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            lastSpace = SIZE_MAX;
            w = 0.f;
            continue;
        }
        if (cps[i].cp == ' ') lastSpace = i;
        w += advance(i);
        // With advances of 10 and maxWidth 45, "aa bb" overflows at the last b (50), so the line
        // ends before the space and w restarts at 20 for "bb". A word without an earlier space
        // runs over, and a space at the line's start does not count, which avoids an empty line.
        if (maxWidth > 0.f && w > maxWidth && lastSpace != SIZE_MAX && lastSpace > lineStart) {
            lines.push_back({lineStart, lastSpace});
            lineStart = lastSpace + 1;
            lastSpace = SIZE_MAX;
            w = 0.f;
            for (size_t j = lineStart; j <= i; ++j) w += advance(j);
        }
    }
    // Runs even for empty text, which therefore still counts as one line.
    lines.push_back({lineStart, cps.size()});

    const float lineH = sizePx;
    float baseline = y + font.ascent() * k;
    for (auto [b, e] : lines) {
        // Trailing spaces do not count towards the width.
        size_t end = e;
        while (end > b && cps[end - 1].cp == ' ') --end;
        float lw = 0.f;
        for (size_t i = b; i < end; ++i) lw += advance(i);
        out.width = std::max(out.width, lw);
        float pen = align == TextAlign::Left ? x : align == TextAlign::Center ? x - lw * 0.5f : x - lw;
        for (size_t i = b; i < end; ++i) {
            const Glyph& g = font.Get(cps[i].cp);
            if (g.visible)
                out.quads.push_back({pen + g.x0 * k, baseline + g.y0 * k, pen + g.x1 * k, baseline + g.y1 * k, g.u0,
                                     g.v0, g.u1, g.v1, cps[i].color});
            pen += advance(i);
        }
        baseline += lineH;
        ++out.lines;
    }
    out.height = out.lines * lineH;
    return out;
}

float MeasureText(Font& font, const std::string& markup, float sizePx) {
    return LayoutText(font, markup, {1, 1, 1, 1}, 0, 0, sizePx).width;
}

// Spaces and line breaks are copied through unchanged; only words too wide on their own are cut.
std::string BreakLongWords(Font& font, const std::string& text, float sizePx, float maxWidth) {
    if (!(maxWidth > 0.f) || !font.loaded()) return text;
    auto width = [&](const std::string& piece) { return LayoutText(font, piece, {1, 1, 1, 1}, 0, 0, sizePx, TextAlign::Left, 0.f, false).width; };
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = std::min(text.find_first_of(" \n", i), text.size());
        std::string word = text.substr(i, end - i);
        while (!word.empty() && width(word) > maxWidth) {
            // The longest start of the word that fits, whole code points only.
            size_t fit = 0, slash = 0;
            for (size_t k = 0; k < word.size();) {
                size_t next = k + 1;
                while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
                // The first code point is accepted even if too wide, so each cut removes something
                // and the loop ends.
                if (fit > 0 && width(word.substr(0, next)) > maxWidth) break;
                fit = next;
                if (word[k] == '/') slash = next;
                k = next;
            }
            // With advances of 10 and maxWidth 70, "data/level/map" fits 7 letters, but the cut
            // goes after the slash at 5. The rest is cut at 6, giving "data/", "level/" and "map".
            const size_t cut = slash > 0 && slash < word.size() ? slash : fit;
            if (cut == 0 || cut >= word.size()) break;
            out += word.substr(0, cut) + "\n";
            word.erase(0, cut);
        }
        out += word;
        if (end < text.size()) out += text[end];
        i = end + 1;
    }
    return out;
}

}  // namespace render
