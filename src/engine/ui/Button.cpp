#include "engine/ui/Button.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void Button::click() {
    if (!interactable || !activeAndEnabled())
        return;
    if (AudioSource* sound = object().findInParents<AudioSource>())
        sound->playOneShot(sound->clip);
    // By index up to the actions there were, each copied before it runs: an action may change the
    // list, and a click needs no memory of its own.
    for (size_t i = 0, count = onClick.size(); i < count && i < onClick.size(); ++i)
        if (ButtonAction action = onClick[i]; Component* target = action.target.get())
            action.method->call(*target, action.argument);
}

} // namespace engine
