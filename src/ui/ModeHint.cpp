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

void ModeHint::onActivated() {
    engine::Text* text = object().find<engine::Text>();
    if (!text)
        return;
    if (!aimText_)
        aimText_ = text->text;
    text->text = dragMode(modeselection::modeselectionno()) ? dragText : *aimText_;
}

void ModeHint::registerType() {
    engine::TypeRegistry::instance().add<ModeHint>("ModeHint").ENGINE_FIELD(dragText);
}

} // namespace game
