/*
 * Marks one skin in the store by clearing every marker and preview and then showing the chosen
 * pair. The first frame uses the stored skin; later calls pass the skin in.
 */
#include "selection/gunselectionpanel.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "selection/buttonhandler.h"
#include "selection/gunselection.h"

namespace game {
namespace {

void show(engine::SceneObject* object, bool active) {
    if (object)
        object->setActive(active);
}

} // namespace

void gunselectionpanel::onFirstFrame() {
    markSelected(gunselection::characterSkin());
}

void gunselectionpanel::markSelected(int skin) {
    for (const auto& button : guns)
        if (button)
            show(button->selected.get(), false);
    for (const auto& render : renders)
        show(render.get(), false);
    // Checked after the clearing, so a negative skin leaves the store with nothing marked.
    if (skin < 0)
        return;
    const size_t chosen = static_cast<size_t>(skin);
    // The two lists are bounded separately, so a skin may have a preview without a button, or the
    // reverse.
    if (chosen < renders.size())
        show(renders[chosen].get(), true);
    if (chosen < guns.size() && guns[chosen])
        show(guns[chosen]->selected.get(), true);
}

void gunselectionpanel::registerType() {
    engine::TypeRegistry::instance()
        .add<gunselectionpanel>("gunselectionpanel")
        .ENGINE_FIELD(guns)
        .ENGINE_FIELD(renders);
}

} // namespace game
