#include "app/AutoPlayer.h"

#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game_flow/BuildIndex.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/StoredKeys.h"
#include "game_flow/UIManager.h"
#include "player/PlayerController.h"
#include "player/WebHandInputManager.h"
#include "ragdoll/characterscript.h"

#include <algorithm>

namespace app {
namespace {

constexpr const char* headTag = "head";

const engine::SceneObject* headOf(const engine::SceneObject& character) {
    if (character.tag == headTag)
        return &character;
    for (size_t i = 0; i < character.childCount(); ++i)
        if (const engine::SceneObject* head = headOf(*character.child(i)))
            return head;
    return nullptr;
}

// Inside the screen and above the strip where the weapon refuses touches.
bool playable(glm::vec3 screenPoint, glm::vec2 screenSize) {
    return screenPoint.z > 0.0f && screenPoint.x >= 0.0f && screenPoint.x <= screenSize.x &&
           screenPoint.y > game::PlayerController::bottomStripShare * screenSize.y &&
           screenPoint.y <= screenSize.y;
}

glm::vec3 colliderCentre(const engine::SceneObject& object) {
    const engine::Collider* collider = object.find<engine::Collider>();
    glm::vec3 centre = collider ? collider->center() : glm::vec3(0.0f);
    return glm::vec3(object.pose.worldMatrix() * glm::vec4(centre, 1.0f));
}

} // namespace

AutoPlayer::AutoPlayer(engine::Host& world, int levels)
    : world_(world), levels_(levels), firstShownLevel_(shownLevel()) {}

// Within the key's range, as the game repairs it: a damaged store's number cannot overflow the count.
int AutoPlayer::shownLevel() const {
    constexpr game::StoredKey key = game::keys::LevelIndexToShow;
    return std::clamp(world_.store().read(key.name, key.defaultValue), key.lowest, key.highest);
}

// The bone's origin sits at the neck; a shot aimed there can pass beside the head.
std::optional<glm::vec3> AutoPlayer::headCentre(const engine::SceneObject& character) {
    const engine::SceneObject* head = headOf(character);
    if (!head)
        return std::nullopt;
    return colliderCentre(*head);
}

std::optional<glm::vec3> AutoPlayer::bodyCentre(const engine::SceneObject& character) {
    const game::characterscript* script = character.find<game::characterscript>();
    if (!script || script->Ragdoll_Rb.empty() || !script->Ragdoll_Rb.front())
        return std::nullopt;
    return colliderCentre(script->Ragdoll_Rb.front()->object());
}

std::span<const engine::Touch> AutoPlayer::frameTouches(long, std::span<const engine::Touch> live,
                                                        glm::vec2 screenSize) {
    if (fingerDown_)
        return lift();
    if (dragFrame_ >= 0)
        return dragStep();
    if (done())
        return live;
    game::GamePlayManager* manager = game::GamePlayManager::Instance.get();
    if (!manager || world_.sceneIndex() != game::buildIndex::GameScene)
        return {};
    noteLevelStart();
    double now = world_.time().time();
    if (manager->once && now - levelStart_ > levelSeconds) {
        failure_ = "autoplay: level " + std::to_string(shownLevel()) + " was not won within " +
                   std::to_string(static_cast<int>(levelSeconds)) + " s of game time";
        return {};
    }
    glm::vec2 point;
    if (winPanelPoint(*manager, screenSize, point))
        return tap(point);
    if (!manager->once || now < nextShotAt_)
        return {};
    if (dragging(*manager)) {
        if (!bodyPoint(*manager, screenSize, point))
            return {};
        nextShotAt_ = now + secondsBetweenShots;
        ++shots_;
        dragFrom_ = point;
        dragTo_ = {point.x, std::min(point.y + dragRiseShare * screenSize.y, 0.95f * screenSize.y)};
        dragFrame_ = 0;
        return dragStep();
    }
    game::PlayerController* controller = manager->_playerController.get();
    if (!controller || !controller->activeAndEnabled() || !controller->acceptsInput())
        return {};
    if (!headPoint(*manager, screenSize, point))
        return {};
    nextShotAt_ = now + secondsBetweenShots;
    ++shots_;
    return tap(point);
}

// The web shooter and the rope take over from the weapon in their modes.
bool AutoPlayer::dragging(const game::GamePlayManager& manager) const {
    for (const auto& drag : {manager._webControllerr, manager._ropeController})
        if (drag && drag->activeAndEnabled())
            return true;
    return false;
}

std::span<const engine::Touch> AutoPlayer::dragStep() {
    if (dragFrame_ > dragFrames) {
        dragFrame_ = -1;
        return lift();
    }
    float along = static_cast<float>(dragFrame_) / static_cast<float>(dragFrames);
    engine::TouchPhase phase = dragFrame_ == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved;
    touch_ = {0, glm::mix(dragFrom_, dragTo_, along), phase};
    ++dragFrame_;
    return {&touch_, 1};
}

void AutoPlayer::noteLevelStart() {
    if (world_.sceneLoadCount() == sceneLoads_)
        return;
    sceneLoads_ = world_.sceneLoadCount();
    levelStart_ = world_.time().time();
    nextShotAt_ = levelStart_ + secondsBeforeFirstShot;
}

std::span<const engine::Touch> AutoPlayer::tap(glm::vec2 point) {
    touch_ = {0, point, engine::TouchPhase::Began};
    fingerDown_ = true;
    return {&touch_, 1};
}

std::span<const engine::Touch> AutoPlayer::lift() {
    touch_.phase = engine::TouchPhase::Ended;
    fingerDown_ = false;
    return {&touch_, 1};
}

bool AutoPlayer::winPanelPoint(const game::GamePlayManager& manager, glm::vec2 screenSize,
                               glm::vec2& point) const {
    game::UIManager* ui = manager._uiManager.get();
    engine::SceneObject* panel = ui ? ui->WinPanelBtn.get() : nullptr;
    if (!panel || !panel->activeInHierarchy())
        return false;
    engine::Button* button = panel->findInChildren<engine::Button>();
    engine::UiRect* rect = button ? button->object().find<engine::UiRect>() : nullptr;
    if (!rect)
        return false;
    engine::UiRect::Rect area = rect->screenRect(screenSize);
    point = (area.min + area.max) * 0.5f;
    return true;
}

bool AutoPlayer::headPoint(const game::GamePlayManager& manager, glm::vec2 screenSize,
                           glm::vec2& point) const {
    return characterPoint(manager, screenSize, point, &headCentre);
}

bool AutoPlayer::bodyPoint(const game::GamePlayManager& manager, glm::vec2 screenSize,
                           glm::vec2& point) const {
    return characterPoint(manager, screenSize, point, &bodyCentre);
}

// The first character in the list whose `aimAt` point shows in the playable part of the screen.
bool AutoPlayer::characterPoint(const game::GamePlayManager& manager, glm::vec2 screenSize, glm::vec2& point,
                                std::optional<glm::vec3> (*aimAt)(const engine::SceneObject&)) const {
    engine::Camera* camera = engine::Camera::main(world_);
    if (!camera || !manager.RagDollsData)
        return false;
    for (const auto& character : *manager.RagDollsData) {
        std::optional<glm::vec3> target = character ? aimAt(character->object()) : std::nullopt;
        if (!target)
            continue;
        glm::vec3 screenPoint = camera->worldToScreenPoint(*target, screenSize);
        if (playable(screenPoint, screenSize)) {
            point = glm::vec2(screenPoint);
            return true;
        }
    }
    return false;
}

} // namespace app
