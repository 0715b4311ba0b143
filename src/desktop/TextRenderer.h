#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

class OverlayMesh;

// Lays out text with one TrueType font, baked once by stb_truetype into a one-channel glyph atlas
// that covers Latin-1. The atlas's texel (0, 0) is white, for the overlay's solid shapes. A font
// size is the height from the font's ascent to its descent, in canvas pixels.
class TextRenderer {
public:
    static constexpr const char* defaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int atlasSize = 1024;
    /// The rim around every glyph, as a share of the font size, and its opacity.
    static constexpr float outlineWidth = 0.05f;
    static constexpr float outlineOpacity = 0.95f;

    /// Loads and bakes the font at `fontPath`; when that fails, error() says why and text draws nothing.
    explicit TextRenderer(const std::string& fontPath = defaultFontPath);
    ~TextRenderer();

    /// Whether the font loaded.
    bool loaded() const { return error_.empty(); }
    /// Why the font did not load, or empty.
    const std::string& error() const { return error_; }
    /// The atlas pixels, atlasSize x atlasSize, one byte of coverage each, top row first.
    const std::vector<unsigned char>& atlas() const { return atlas_; }
    /// Where solid shapes sample the atlas.
    glm::vec2 solidUv() const;

    /// The width of one line of `text` at `fontSize`.
    float lineWidth(std::string_view text, float fontSize) const;
    /// The height between two baselines at `fontSize`.
    float lineHeight(float fontSize) const;
    /// Adds `text` centred in the rectangle from `min` to `max`, wrapped at spaces to fit its width
    /// and at line breaks, each glyph over a rim of outlineColor(color).
    void addCentred(OverlayMesh& mesh, std::string_view text, glm::vec2 min, glm::vec2 max, float fontSize,
                    glm::vec4 color) const;
    /// The rim colour that sets off text of `color` from any background.
    static glm::vec4 outlineColor(glm::vec4 color);
    /// The lines `text` wraps into within `width` at `fontSize`.
    std::vector<std::string> wrap(std::string_view text, float width, float fontSize) const;

private:
    struct Baked;

    /// Calls `visit` with each line `text` wraps into, as a view into `text`.
    template <class Visit>
    void forEachLine(std::string_view text, float width, float fontSize, Visit visit) const;

    std::string error_;
    std::vector<unsigned char> atlas_;
    std::unique_ptr<Baked> baked_;
};

} // namespace desktop
