/*
 * Turns a TrueType font into a glyph atlas once, then lays out UTF-8 strings as textured
 * rectangles cut from it. The constructor bakes the glyphs and the vertical metrics at one fixed
 * height, and measuring, wrapping and drawing scale those numbers by fontSize / bakeHeight.
 * forEachLine() is the single source of line breaks, so wrap() and addCentred() agree on them. A
 * failed load leaves a message in error_, which loaded() reads: widths then come out as zero and
 * addCentred() adds nothing.
 */
#include "desktop/TextRenderer.h"

#include "desktop/OverlayMesh.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace desktop {
namespace {

// Codes 32 to 255, so 224 glyphs; the glyph for code c sits at index c - 32.
constexpr int firstGlyph = 32, glyphCount = 256 - firstGlyph;
constexpr float bakeHeight = 64.0f;

// Calls `visit` with each Latin-1 code point of UTF-8 text; anything beyond Latin-1 becomes '?'.
template <class Visit> void forEachPoint(std::string_view text, Visit visit) {
    // Decodes by the lead byte: "é" is C3 A9, so the length is 2, the lead keeps its low five bits
    // (3), and 3 << 6 | 0x29 gives 233. The inner loop also stops at the end of the text, so a
    // character cut short is never read past it.
    for (size_t i = 0; i < text.size();) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
        int point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // Control characters become '?' too, tabs and line breaks included, so every visited point
        // from 0 to 31 stays out of the glyph table's index.
        visit(point >= firstGlyph && point < 256 ? point : '?');
        i += static_cast<size_t>(length);
    }
}

} // namespace

// The stb types stay in this struct, out of the header. glyph() does no range check: it relies on
// forEachPoint() passing only 32 to 255.
struct TextRenderer::Baked {
    std::array<stbtt_bakedchar, glyphCount> glyphs{};
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f; // pixels at bakeHeight

    const stbtt_bakedchar& glyph(int point) const { return glyphs[static_cast<size_t>(point - firstGlyph)]; }
};

TextRenderer::TextRenderer(const std::string& fontPath) : baked_(std::make_unique<Baked>()) {
    std::ifstream file(fontPath, std::ios::binary);
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // A file that cannot be opened reads as empty, and that is tested first because stb_truetype
    // reads the font header without knowing the buffer's size.
    if (font.empty() || !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0))) {
        error_ = "cannot load the UI font " + fontPath +
                 " (install the package fonts-dejavu-core); text is not drawn";
        return;
    }
    atlas_.assign(static_cast<size_t>(atlasSize) * atlasSize, 0);
    // The baker returns a positive row number only when every glyph fitted; zero or a negative
    // count means some were left out.
    if (stbtt_BakeFontBitmap(font.data(), 0, bakeHeight, atlas_.data(), atlasSize, atlasSize, firstGlyph,
                             glyphCount, baked_->glyphs.data()) <= 0) {
        error_ = "the UI font " + fontPath + " does not fit its glyph atlas; text is not drawn";
        return;
    }
    atlas_[0] = 255; // the baker leaves a one-pixel border, so the corner is free for solid shapes
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // This scale makes ascent minus descent equal bakeHeight, and descent is negative below the
    // baseline. That is why a font size means the height from ascent to descent.
    float scale = stbtt_ScaleForPixelHeight(&info, bakeHeight);
    baked_->ascent = static_cast<float>(ascent) * scale;
    baked_->descent = static_cast<float>(descent) * scale;
    baked_->lineGap = static_cast<float>(lineGap) * scale;
}

// Defined here because unique_ptr needs the complete Baked type to delete it.
TextRenderer::~TextRenderer() = default;

// The centre of texel (0, 0) rather than its corner, so linear filtering does not mix in the
// neighbouring texels.
glm::vec2 TextRenderer::solidUv() const {
    return glm::vec2(0.5f / atlasSize);
}

// Sums the advances without kerning, just as addCentred() moves its pen, so measured and drawn
// widths match.
float TextRenderer::lineWidth(std::string_view text, float fontSize) const {
    if (!loaded())
        return 0.0f;
    float width = 0.0f;
    forEachPoint(text, [&](int point) { width += baked_->glyph(point).xadvance; });
    return width * fontSize / bakeHeight;
}

float TextRenderer::lineHeight(float fontSize) const {
    return (baked_->ascent - baked_->descent + baked_->lineGap) * fontSize / bakeHeight;
}

std::vector<std::string> TextRenderer::wrap(std::string_view text, float width, float fontSize) const {
    std::vector<std::string> lines;
    forEachLine(text, width, fontSize, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// A line is the stretch of its paragraph from its first word to its last, the spaces between kept,
// so each is a view into `text` and laying text out takes no memory.
template <class Visit>
void TextRenderer::forEachLine(std::string_view text, float width, float fontSize, Visit visit) const {
    // The comparison is <= so that a last empty paragraph counts: "a\n" gives "a" and an empty
    // line, and empty text gives one empty line.
    size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        size_t paragraphEnd = std::min(text.find('\n', paragraphStart), text.size());
        std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        size_t lineStart = 0, lineEnd = 0; // the line so far, empty while they meet
        size_t wordStart = 0;
        while (wordStart <= paragraph.size()) {
            size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
            const bool lineEmpty = lineEnd == lineStart;
            // Measures the line with the next word added. If "aa bb" fits but "aa bb cc" does not,
            // "aa bb" is emitted and "cc" starts the next line. The first word is never measured,
            // so one wider than the width stands alone, unbroken. A width of zero or less turns
            // wrapping off.
            if (!lineEmpty && width > 0.0f &&
                lineWidth(paragraph.substr(lineStart, wordEnd - lineStart), fontSize) > width) {
                visit(paragraph.substr(lineStart, lineEnd - lineStart));
                lineStart = wordStart;
            } else if (lineEmpty) {
                lineStart = wordStart;
            }
            lineEnd = wordEnd;
            wordStart = wordEnd + 1;
        }
        visit(paragraph.substr(lineStart, lineEnd - lineStart));
        paragraphStart = paragraphEnd + 1;
    }
}

// Light text gets a dark rim and dark text a light one, so a line reads on any background: the
// rim, not the background, is what borders every glyph.
glm::vec4 TextRenderer::outlineColor(glm::vec4 color) {
    // Green weighs most: pure green scores 0.7152 and gets a black rim, pure red scores 0.2126 and
    // gets a white one.
    float luminance = 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
    glm::vec3 rim = luminance > 0.4f ? glm::vec3(0.0f) : glm::vec3(1.0f);
    return {rim, color.a * outlineOpacity};
}

void TextRenderer::addCentred(OverlayMesh& mesh, std::string_view text, glm::vec2 min, glm::vec2 max,
                              float fontSize, glm::vec4 color) const {
    if (!loaded() || text.empty() || fontSize <= 0.0f)
        return;
    const float scale = fontSize / bakeHeight;
    const float width = max.x - min.x;
    int lineCount = 0;
    forEachLine(text, width, fontSize, [&](std::string_view) { ++lineCount; });
    // The last line adds only its glyph height, not the gap below it.
    float blockHeight =
        static_cast<float>(lineCount - 1) * lineHeight(fontSize) + (baked_->ascent - baked_->descent) * scale;
    // The first baseline, with y pointing up. For a box from 0 to 100, size 32, a scaled ascent of
    // 25 and descent of -7, the block is 32 high and the baseline is 66 - 25 = 41, so the text
    // spans 34 to 66.
    float top = (min.y + max.y + blockHeight) * 0.5f - baked_->ascent * scale;
    // Lays out the whole text once, shifted by `offset`; it runs for each rim direction and once
    // more for the text itself.
    auto lay = [&](glm::vec2 offset, glm::vec4 tint) {
        float baseline = top + offset.y;
        forEachLine(text, width, fontSize, [&](std::string_view line) {
            float pen = (min.x + max.x - lineWidth(line, fontSize)) * 0.5f + offset.x;
            forEachPoint(line, [&](int point) {
                const stbtt_bakedchar& glyph = baked_->glyph(point);
                // stb measures yoff downwards from the baseline, so it is subtracted here. The
                // atlas rows also run downwards, hence y1 goes with the lower corner below.
                glm::vec2 topLeft(pen + glyph.xoff * scale, baseline - glyph.yoff * scale);
                glm::vec2 extent(static_cast<float>(glyph.x1 - glyph.x0) * scale,
                                 static_cast<float>(glyph.y1 - glyph.y0) * scale);
                // A glyph without pixels, such as the space, only moves the pen.
                if (extent.x > 0.0f && extent.y > 0.0f)
                    mesh.addTexturedRect({topLeft.x, topLeft.y - extent.y}, {topLeft.x + extent.x, topLeft.y},
                                         glm::vec2(glyph.x0, glyph.y1) / static_cast<float>(atlasSize),
                                         glm::vec2(glyph.x1, glyph.y0) / static_cast<float>(atlasSize), tint);
                pen += glyph.xadvance * scale;
            });
            baseline -= lineHeight(fontSize);
        });
    };
    // The rim first, in eight directions, so no glyph's rim covers its neighbour.
    float reach = std::max(1.0f, fontSize * outlineWidth);
    glm::vec4 rim = outlineColor(color);
    // Normalising keeps the diagonal copies as far out as the straight ones. At size 32 the reach
    // is 1.6 pixels; at size 10 it is held at 1.
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            if (x != 0 || y != 0)
                lay(glm::normalize(glm::vec2(x, y)) * reach, rim);
    lay(glm::vec2(0.0f), color);
}

} // namespace desktop
