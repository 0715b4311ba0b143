/*
 * Exchanges two mode buttons on screen by trading their positions, label texts, slot looks and
 * unlock booleans, while the list itself stays untouched. An index or rectangle that fails the
 * checks ends the call before anything changes. After that each part is optional: a missing label,
 * look or handler skips only its own step.
 */
#include "selection/ModeSlot.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "selection/modeselectionbuttonhandleer.h"

#include <string>
#include <utility>

namespace game {
namespace {

engine::Text* label(engine::UiRect& rect) {
    engine::SceneObject* otherSlots = rect.object().child(2);
    return otherSlots ? otherSlots->findInChildren<engine::Text>(true) : nullptr;
}

void showLook(engine::UiRect& rect, bool firstSlot) {
    if (engine::SceneObject* first = rect.object().child(1))
        first->setActive(firstSlot);
    if (engine::SceneObject* other = rect.object().child(2))
        other->setActive(!firstSlot);
}

void swapUnlockFlags(engine::UiRect& a, engine::UiRect& b, int count) {
    auto* first = a.object().find<modeselectionbuttonhandleer>();
    auto* second = b.object().find<modeselectionbuttonhandleer>();
    if (!first || !second)
        return;
    // The arrays hold pointers into the two handlers, so swapping through them changes the
    // handlers' own fields. The count must not exceed unlockFlagCount, as the index is unchecked.
    auto firstFlags = first->unlockFlags();
    auto secondFlags = second->unlockFlags();
    for (int i = 0; i < count; ++i)
        std::swap(*firstFlags[static_cast<size_t>(i)], *secondFlags[static_cast<size_t>(i)]);
}

} // namespace

void swapWithFirstSlot(const std::vector<ModeSlot>& modes, int k, int unlockFlags) {
    if (k <= 0 || k >= static_cast<int>(modes.size())) {
        engine::Log::warning("Invalid index for swapping.");
        return;
    }
    engine::UiRect* a = modes.front().rect.get();
    engine::UiRect* b = modes[static_cast<size_t>(k)].rect.get();
    if (!a || !b) {
        engine::Log::error("mode slot 0 or " + std::to_string(k) + " has no rectangle; nothing swapped");
        return;
    }
    // The vector keeps its order, so modes.front() is still this same button after it has moved to
    // slot k.
    std::swap(a->anchoredPosition, b->anchoredPosition);
    engine::Text* labelA = label(*a);
    engine::Text* labelB = label(*b);
    if (labelA && labelB)
        std::swap(labelA->text, labelB->text);
    showLook(*b, true);
    showLook(*a, false);
    swapUnlockFlags(*a, *b, unlockFlags);
    engine::Log::info("Swapped mode 0 with mode " + std::to_string(k) + ", and updated child visuals.");
}

} // namespace game
