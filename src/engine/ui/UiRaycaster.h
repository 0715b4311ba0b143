#pragma once

#include "engine/Ref.h"

#include <glm/glm.hpp>
#include <type_traits>
#include <vector>

namespace engine {

class Button;
class UiRect;
class World;

// Answers what of the UI lies under a point of the screen. Where rects overlap, the one later in
// hierarchy order is drawn on top, so it comes first.
class UiRaycaster {
public:
    explicit UiRaycaster(World& world) : world_(world) {}
    UiRaycaster(const UiRaycaster&) = delete;
    UiRaycaster& operator=(const UiRaycaster&) = delete;

    /// Whether `screenPoint` lies over an active UiRect carrying an active Image, Button or Slider.
    /// Text is no raycast target: a label over the scene lets taps through to it.
    bool pointerOverUi(glm::vec2 screenPoint) const;
    /// Empties `results`, keeping its storage, then adds every raycast target (as pointerOverUi
    /// counts them) whose UiRect holds `screenPoint`, topmost first.
    void raycastAll(glm::vec2 screenPoint, std::vector<Ref<UiRect>>& results) const;
    /// The topmost active button whose UiRect holds `screenPoint`, or nullptr.
    Button* buttonAt(glm::vec2 screenPoint) const;
    /// Calls `visit` with every active UiRect in hierarchy order: parents before children,
    /// siblings in order.
    template <class Visit> void forEachRectInDrawOrder(Visit&& visit) const {
        visitRects([](void* context,
                      UiRect* rect) { (*static_cast<std::remove_reference_t<Visit>*>(context))(rect); },
                   &visit);
    }

protected:
    World& world() const { return world_; }

private:
    void visitRects(void (*visit)(void*, UiRect*), void* context) const;

    World& world_;
};

} // namespace engine
