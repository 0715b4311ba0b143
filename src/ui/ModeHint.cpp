#include "ui/ModeHint.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "selection/ModeRoster.h"
#include "selection/modeselection.h"

namespace game {

namespace {

bool dragMode(int mode) {
    return ModeRoster::valid(mode) && ModeRoster::modes()[static_cast<size_t>(mode)].controllerSlot < 0;
}

} // namespace

// The two texts trade places, so a hint shown again in the same mode costs nothing.
void ModeHint::onActivated() {
    engine::Text* text = object().find<engine::Text>();
    const bool drag = dragMode(modeselection::modeselectionno());
    if (!text || drag == showsDrag_)
        return;
    if (!showsDrag_ && otherText_.empty())
        otherText_ = dragText;
    text->text.swap(otherText_);
    showsDrag_ = drag;
}

void ModeHint::registerType() {
    engine::TypeRegistry::instance().add<ModeHint>("ModeHint").ENGINE_FIELD(dragText);
}

} // namespace game
