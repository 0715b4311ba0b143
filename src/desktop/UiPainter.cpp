/*
 * Walks the world's UI rectangles in draw order and turns the active widgets on each into overlay
 * shapes, using IconShapes for images, plain rectangles for sliders and TextRenderer for text.
 * Later shapes go over earlier ones, so the order of the calls is the layering. Capitalised text
 * passes through one shared buffer, so a painter must not paint on two threads at once.
 */
#include "desktop/UiPainter.h"

#include "desktop/IconShapes.h"
#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"
#include "engine/Host.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace desktop {
namespace {

// Null both when the object has no such component and when it has one that is switched off.
template <class T> const T* activeOn(const engine::SceneObject& object) {
    const T* component = object.find<T>();
    return component && component->activeAndEnabled() ? component : nullptr;
}

} // namespace

// Capitals of the ASCII letters; other UTF-8 bytes pass as they are, so no character is cut.
std::string_view UiPainter::shown(const engine::Text& text) const {
    if (!text.allCaps)
        return text.text;
    // The returned view points into this buffer and holds only until the next call, so paint()
    // uses it at once.
    capitals_.assign(text.text);
    for (char& letter : capitals_)
        if (letter >= 'a' && letter <= 'z')
            letter = char(letter - 'a' + 'A');
    return capitals_;
}

void UiPainter::paint(engine::Host& world, OverlayMesh& mesh) const {
    world.ui().forEachRectInDrawOrder([&](const engine::UiRect* rect) {
        const engine::SceneObject& object = rect->object();
        engine::UiRect::Rect area = rect->canvasRect();
        if (const auto* image = activeOn<engine::Image>(object))
            IconShapes::add(mesh, image->icon, area.min, area.max, image->color);
        if (const auto* slider = activeOn<engine::Slider>(object)) {
            mesh.addRect(area.min, area.max, slider->backgroundColor);
            // Keeps the fill inside the background: for a slider from x = 100 to 300, a fraction
            // of 0.25 ends the fill at 150.
            float fraction = std::clamp(slider->fraction(), 0.0f, 1.0f);
            if (fraction > 0.0f)
                mesh.addRect(area.min, {area.min.x + (area.max.x - area.min.x) * fraction, area.max.y},
                             slider->fillColor);
        }
        if (const auto* text = activeOn<engine::Text>(object))
            text_.addCentred(mesh, shown(*text), area.min, area.max, text->fontSize, text->color);
    });
}

} // namespace desktop
