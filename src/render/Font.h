#pragma once
// A TrueType font rendered as signed-distance glyphs into one atlas, baked on first use,
// so text stays sharp at every size and can carry an outline. CPU only; the renderer
// uploads the atlas when it changed.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/RichText.h"

namespace render {

struct Glyph {
    float advance = 0;         // in atlas pixels (at kBasePx)
    float x0 = 0, y0 = 0;      // quad corners relative to the pen on the baseline, y down
    float x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    bool visible = false;      // false for spaces and glyphs that did not fit
};

class Font {
public:
    static constexpr float kBasePx = 48.f;     // glyph height the atlas is baked at
    static constexpr int kPadding = 6;         // distance field reach, in atlas pixels
    static constexpr int kAtlasSize = 1024;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The first file becomes the main face; later ones fill in code points it lacks.
    bool Load(const std::string& path, std::string* error = nullptr);
    bool loaded() const { return !faces_.empty(); }

    const Glyph& Get(uint32_t codepoint);
    float Kerning(uint32_t a, uint32_t b) const;
    float ascent() const { return ascent_; }    // atlas pixels above the baseline
    float descent() const { return descent_; }  // below (positive)
    float lineHeight() const { return ascent_ + descent_ + lineGap_; }
    // How far one atlas pixel of distance reaches in the field's 0..1 range.
    static constexpr float kDistancePerPixel = 127.f / kPadding / 255.f;

    const std::vector<uint8_t>& atlas() const { return atlas_; }
    bool atlasDirty() const { return dirty_; }
    void MarkAtlasUploaded() { dirty_ = false; }

    // A font file that looks friendly: Quicksand if installed, else DejaVu Sans.
    static std::vector<std::string> DefaultFontFiles();

private:
    struct Face;
    bool Bake(uint32_t codepoint, Glyph& g);

    std::vector<std::unique_ptr<Face>> faces_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<uint8_t> atlas_;
    int penX_ = 1, penY_ = 1, rowH_ = 0;
    bool dirty_ = true;
    bool full_ = false;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

enum class TextAlign { Left, Center, Right };

struct GlyphQuad {
    float x0, y0, x1, y1;  // screen pixels, y down
    float u0, v0, u1, v1;
    engine::Color color;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    float width = 0;   // widest line
    float height = 0;  // all lines
    int lines = 0;
};

// Lays rich text out at `sizePx` line height with the top-left (Left), top-centre or
// top-right of the block at (x, y). Lines break at '\n' and, when maxWidth > 0, at the
// last space that keeps a line within it.
// rich = false shows markup as written.
TextLayout LayoutText(Font& font, const std::string& markup, const engine::Color& base, float x, float y,
                      float sizePx, TextAlign align = TextAlign::Left, float maxWidth = 0.f, bool rich = true);
// Width of one line of plain text.
float MeasureText(Font& font, const std::string& markup, float sizePx);
// `text` (plain) with line breaks put into each word that is wider than `maxWidth` on its own,
// such as a file path: after the last '/' that keeps the piece within the width, else before
// the letter that overflows it. Lay the result out with the same width.
std::string BreakLongWords(Font& font, const std::string& text, float sizePx, float maxWidth);

}  // namespace render
