/*
 * Finds the UI under a screen point by walking the active rects in draw order and testing each
 * one's screen rectangle. The three queries share visitRects() and differ in what they keep:
 * whether anything matched, every match, or the last matching button. Nothing is cached, so each
 * query sees the hierarchy as it stands.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace engine {
namespace {

template <class T> bool carriesActive(const SceneObject& object) {
    const T* component = object.find<T>();
    return component && component->activeAndEnabled();
}

// Text is no raycast target: a label over the scene lets taps through to it, as does an image
// that says so.
bool raycastTarget(const SceneObject& object) {
    const Image* image = object.find<Image>();
    // carriesActive<Image>() is tested first because it also rules out a null image.
    return (carriesActive<Image>(object) && image->raycastTarget) || carriesActive<Button>(object) ||
           carriesActive<Slider>(object);
}

} // namespace

bool UiRaycaster::pointerOverUi(glm::vec2 screenPoint) const {
    glm::vec2 screenSize = world_.input().screenSize();
    bool over = false;
    forEachRectInDrawOrder([&](const UiRect* rect) {
        // The walk cannot be stopped early, so after the first hit the remaining rects merely skip
        // their tests.
        over = over || (raycastTarget(rect->object()) && rect->screenRect(screenSize).contains(screenPoint));
    });
    return over;
}

void UiRaycaster::raycastAll(glm::vec2 screenPoint, std::vector<Ref<UiRect>>& results) const {
    results.clear();
    glm::vec2 screenSize = world_.input().screenSize();
    forEachRectInDrawOrder([&](UiRect* rect) {
        if (raycastTarget(rect->object()) && rect->screenRect(screenSize).contains(screenPoint))
            results.emplace_back(rect);
    });
    // The walk goes from bottom to top, and callers want the topmost first.
    std::reverse(results.begin(), results.end());
}

// Takes a plain function pointer and a context so that the template in the header can pass any
// callable without needing Host there.
void UiRaycaster::visitRects(void (*visit)(void*, UiRect*), void* context) const {
    Host::of(world_).forEachRoot([&](SceneObject* root) {
        root->forEachInChildren<UiRect>([&](UiRect* rect) {
            if (rect->activeAndEnabled())
                visit(context, rect);
        });
    });
}

// The last match in draw order is the one on top.
Button* UiRaycaster::buttonAt(glm::vec2 screenPoint) const {
    // Only buttons are looked at, so an image drawn over a button does not keep it from being
    // found.
    glm::vec2 screenSize = world_.input().screenSize();
    Button* topmost = nullptr;
    forEachRectInDrawOrder([&](const UiRect* rect) {
        Button* button = rect->object().find<Button>();
        if (button && button->activeAndEnabled() && rect->screenRect(screenSize).contains(screenPoint))
            topmost = button;
    });
    return topmost;
}

} // namespace engine
