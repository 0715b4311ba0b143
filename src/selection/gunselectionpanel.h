#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace game {

class buttonhandler;

// The gun store: a button and a large preview per skin; the selected skin's are marked.
//
//   onFirstFrame  marks the selected skin's button and shows its preview alone.
class gunselectionpanel : public engine::Component {
public:
    std::vector<engine::Ref<buttonhandler>> guns;
    std::vector<engine::Ref<engine::SceneObject>> renders;

    void onFirstFrame() override;

    /// Shows skin `skin`'s preview and selection marker alone.
    void markSelected(int skin);

    static void registerType();
};

} // namespace game
