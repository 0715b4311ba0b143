#include "engine/ui/Button.h"

#include "engine/TypeRegistry.h"

namespace engine {

void Button::click() {
    if (!interactable || !activeAndEnabled())
        return;
    std::vector<ButtonAction> actions = onClick; // an action may reload the scene or change the list
    for (const ButtonAction& action : actions)
        if (Component* target = action.target.get())
            action.method->call(*target, action.argument);
}

} // namespace engine
