#include "engine/ui/UiEvents.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace engine {
namespace {

template <class T>
bool carriesActive(const SceneObject& object) {
    const T* component = object.find<T>();
    return component && component->activeAndEnabled();
}

} // namespace

void UiEvents::processFrame() {
    const Input& input = world_.input();
    if (input.pointerPressed())
        pressed_ = buttonAt(input.pointerPosition());
    if (!input.pointerReleased())
        return;
    Button* pressed = pressed_.get();
    pressed_ = nullptr;
    if (pressed && buttonAt(input.pointerPosition()) == pressed)
        pressed->click();
}

bool UiEvents::pointerOverUi(glm::vec2 screenPoint) const {
    glm::vec2 screenSize = world_.input().screenSize();
    for (const UiRect* rect : rectsInDrawOrder()) {
        const SceneObject& object = rect->object();
        bool target = carriesActive<Image>(object) || carriesActive<Button>(object) || carriesActive<Slider>(object);
        if (target && rect->screenRect(screenSize).contains(screenPoint))
            return true;
    }
    return false;
}

Button* UiEvents::buttonAt(glm::vec2 screenPoint) const {
    glm::vec2 screenSize = world_.input().screenSize();
    std::vector<UiRect*> rects = rectsInDrawOrder();
    for (auto rect = rects.rbegin(); rect != rects.rend(); ++rect) {
        Button* button = (*rect)->object().find<Button>();
        if (button && button->activeAndEnabled() && (*rect)->screenRect(screenSize).contains(screenPoint))
            return button;
    }
    return nullptr;
}

std::vector<UiRect*> UiEvents::rectsInDrawOrder() const {
    std::vector<UiRect*> ordered;
    for (SceneObject* root : world_.roots())
        for (UiRect* rect : root->findAllInChildren<UiRect>())
            if (rect->activeAndEnabled())
                ordered.push_back(rect);
    return ordered;
}

} // namespace engine
