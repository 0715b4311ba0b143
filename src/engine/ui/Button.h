#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

struct ComponentMethod;

// One registered method of a component that a button calls, with its bound integer argument.
struct ButtonAction {
    Ref<Component> target;
    const ComponentMethod* method = nullptr;
    int argument = 0;
};

// A tappable element: a tap inside its UiRect sounds the clip of the nearest audio source on it or
// above it (one on the canvas clicks every button) and calls its actions in order.
class Button : public Component {
public:
    std::vector<ButtonAction> onClick;
    bool interactable = true;

    /// Sounds the click and calls every action whose target still lives, when the button is
    /// interactable and active.
    void click();
};

} // namespace engine
