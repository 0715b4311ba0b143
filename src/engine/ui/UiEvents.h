#pragma once

#include "engine/FrameStage.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>
#include <type_traits>
#include <vector>

namespace engine {

class Button;
class UiRect;
class World;

// Turns the primary pointer into button clicks and answers whether a point lies over the UI.
// A click needs the press and the release on the same button. Where buttons overlap, the one later
// in hierarchy order (drawn on top) takes the pointer even when it is not interactable, since it
// covers the one below on screen. It runs as an input stage, at the start of each frame.
class UiEvents : public FrameStage {
public:
    explicit UiEvents(World& world) : world_(world) {}
    UiEvents(const UiEvents&) = delete;
    UiEvents& operator=(const UiEvents&) = delete;

    StageSlot slot() const override { return StageSlot::Input; }
    void run(Host&) override { processFrame(); }

    /// Clicks the button the primary pointer was pressed on, if it was released over it this frame.
    void processFrame();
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

private:
    void visitRects(void (*visit)(void*, UiRect*), void* context) const;

    World& world_;
    Ref<Button> pressed_;
};

} // namespace engine
