/*
 * Plays the game by answering each frame with at most one touch of its own. frameTouches() first
 * carries on a gesture already begun, then brings the level's record up to date, and only then
 * starts a new gesture: the win panel, a panel pick, a drag or a shot. The gestures share touch_,
 * and the spans handed out point into it, so a span shows the right touch only until the next
 * call. Where nothing is to be pressed the answer is empty, and the game sees no finger at all.
 */
#include "app/AutoPlayer.h"

#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game_core/BuildIndex.h"
#include "game_core/StoredKeys.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/LevelCheck.h"
#include "game_flow/UIManager.h"
#include "player/PlayerController.h"
#include "player/WebHandInputManager.h"
#include "ragdoll/characterscript.h"

#include <algorithm>

namespace app {

// Members are set up in the order of their declaration, so world_ is bound before shownLevel()
// reads the store through it. With level 7 shown now and 3 levels asked for, finished() turns true
// when the store shows 10.
AutoPlayer::AutoPlayer(engine::Host& world, int levels, std::optional<int> mode, std::optional<int> skin)
    : world_(world), levels_(levels), firstShownLevel_(shownLevel()), picker_(mode, skin) {}

int AutoPlayer::shownLevel() const {
    return storedValue(game::keys::LevelIndexToShow);
}

// Within the key's range, as the game repairs it: a damaged store's number cannot overflow the count.
int AutoPlayer::storedValue(const game::StoredKey& key) const {
    return std::clamp(world_.store().read(key.name, key.defaultValue), key.lowest, key.highest);
}

std::optional<glm::vec3> AutoPlayer::headCentre(const engine::SceneObject& character) {
    const engine::SceneObject* head = game::LevelCheck::headOf(character);
    if (!head)
        return std::nullopt;
    return game::LevelCheck::aimPoint(*head);
}

std::optional<glm::vec3> AutoPlayer::bodyCentre(const engine::SceneObject& character) {
    const game::characterscript* script = character.find<game::characterscript>();
    // A character without a script, without bodies or with its first body gone gives no point, and
    // characterPoint() passes on to the next one.
    if (!script || script->Ragdoll_Rb.empty() || !script->Ragdoll_Rb.front())
        return std::nullopt;
    return game::LevelCheck::aimPoint(script->Ragdoll_Rb.front()->object());
}

std::span<const engine::Touch> AutoPlayer::frameTouches(long, std::span<const engine::Touch> live,
                                                        glm::vec2 screenSize) {
    // Gestures under way come before the test of done(), so a press already sent gets its release
    // even when the level is won or lost in between.
    if (fingerDown_)
        return lift();
    if (dragFrame_ >= 0)
        return dragStep();
    if (done())
        return live;
    game::GamePlayManager* manager = game::GamePlayManager::Instance.get();
    if (!manager || world_.sceneIndex() != game::buildIndex::GameScene)
        return {};
    // The record of a new level must be opened first: noteProgress() writes to the last one and
    // would otherwise credit the new scene's events to the level before.
    noteLevelStart();
    noteProgress(*manager);
    double now = world_.time().time();
    // Once the completion has begun, `once` is false and the time limit no longer applies, however
    // long the win panel takes to show.
    if (manager->once && now - levelStart_ > levelSeconds) {
        failure_ = "autoplay: level " + std::to_string(shownLevel()) + " was not won within " +
                   std::to_string(static_cast<int>(levelSeconds)) + " s of game time";
        closeLevel(false);
        return {};
    }
    // Looked for before the test of `once` below, which turns everything away after a win; the
    // other way round, the continue button would never be tapped.
    glm::vec2 point;
    if (winPanelPoint(*manager, screenSize, point))
        return tap(point);
    if (!manager->once || now < nextShotAt_)
        return {};
    // Picks come before any shot or drag, so that no level time is spent shooting with a weapon
    // that was not asked for.
    if (!picker_.done() || !picker_.failure().empty())
        return pick(*manager, screenSize);
    if (const game::WebHandInputManager* drag = activeDrag(*manager)) {
        if (!grabPoint(*manager, *drag, screenSize, point))
            return {};
        // The pause counts from the press, not the release. At 60 frames a second the release
        // comes 25 frames later, about 0.42 s, so the 0.4 s have run out by then.
        nextShotAt_ = now + secondsBetweenShots;
        ++shots_;
        dragFrom_ = point;
        // Kept below the top edge: on a screen 1000 high a grab at 400 ends at 650, while one at
        // 800 ends at 950 and not at 1050.
        dragTo_ = {point.x, std::min(point.y + dragRiseShare * screenSize.y, 0.95f * screenSize.y)};
        dragFrame_ = 0;
        return dragStep();
    }
    game::PlayerController* controller = activeController(*manager);
    if (!controller || !controller->acceptsInput())
        return {};
    // The seventh shot in a row without a knock-out goes to another character, which gets six
    // shots of its own. firstTarget_ may grow past the list's length, as characterPoint() takes
    // the remainder.
    if (shotsSinceKnockOut_ >= shotsBeforeNextTarget) {
        ++firstTarget_;
        shotsSinceKnockOut_ = 0;
    }
    // With no head in view no shot is counted and no pause begins, so the search is repeated in
    // the next frame.
    if (!headPoint(*manager, screenSize, point))
        return {};
    nextShotAt_ = now + secondsBetweenShots;
    ++shots_;
    ++shotsSinceKnockOut_;
    return tap(point);
}

// The weapon of the selected mode: the mode activation switches on only its object.
game::PlayerController* AutoPlayer::activeController(const game::GamePlayManager& manager) {
    for (const auto& controller : manager._newplayerController)
        if (controller && controller->activeAndEnabled())
            return controller.get();
    return nullptr;
}

// The web shooter and the rope take over from the weapon in their modes.
std::span<const engine::Touch> AutoPlayer::pick(const game::GamePlayManager& manager, glm::vec2 screenSize) {
    if (std::optional<glm::vec2> point = picker_.nextTap(manager, screenSize))
        return tap(*point);
    // Setting failure_ makes done() true, so the run ends here, and the level's record is closed
    // as not won.
    if (!picker_.failure().empty()) {
        failure_ = picker_.failure();
        closeLevel(false);
    }
    return {};
}

const game::WebHandInputManager* AutoPlayer::activeDrag(const game::GamePlayManager& manager) {
    for (const auto& drag : {manager._webControllerr, manager._ropeController})
        if (drag && drag->activeAndEnabled())
            return drag.get();
    return nullptr;
}

std::span<const engine::Touch> AutoPlayer::dragStep() {
    // The count runs from 0 to 24: 0 is the press, 12 is halfway up, 24 is the full rise. The call
    // that finds 25 lifts the finger and sets the count back to -1, which lets new gestures start.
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
    // The load count, not the level number, tells a new start, so a level loaded again gets a
    // record of its own.
    if (world_.sceneLoadCount() == sceneLoads_)
        return;
    sceneLoads_ = world_.sceneLoadCount();
    levelStart_ = world_.time().time();
    nextShotAt_ = levelStart_ + secondsBeforeFirstShot;
    played_.push_back({shownLevel(), std::string(), storedValue(game::keys::ModeSelectionNo)});
    // shots_ runs on over all levels; a level's own number is the difference. With 12 at its start
    // and 17 at its close, closeLevel() records 5.
    shotsAtStart_ = shots_;
    characters_ = nullptr;
    firstTarget_ = 0;
    shotsSinceKnockOut_ = 0;
}

// The level is built in the scene's first frame, after the load; the completion sequence's start
// is the win. Only knock-outs take characters off the level's list (a drop as well as a hit, while
// the stored count grows by hits only), so what leaves the list is counted.
void AutoPlayer::noteProgress(const game::GamePlayManager& manager) {
    if (played_.empty())
        return;
    LevelPlayed& level = played_.back();
    const game::CharacterList* characters = manager.RagDollsData.get();
    const size_t listed = characters ? characters->size() : 0;
    // The count is compared only while the list is the same one: five listed before and three now
    // adds two knock-outs. Each knock-out also gives the current target a fresh set of shots.
    if (characters == characters_ && listed < listed_ && !level.won) {
        level.knockouts += static_cast<int>(listed_ - listed);
        shotsSinceKnockOut_ = 0;
    }
    characters_ = characters;
    listed_ = listed;
    const game::UIManager* ui = manager._uiManager.get();
    if (level.name.empty() && ui && ui->_templevel)
        level.name = ui->_templevel->name;
    // Closed once only, since `won` is set by it; the seconds and shots stay as they were at the
    // win while the panel is up.
    if (!manager.once && !level.won)
        closeLevel(true);
}

void AutoPlayer::closeLevel(bool won) {
    if (played_.empty())
        return;
    LevelPlayed& level = played_.back();
    level.won = won;
    level.mode = storedValue(game::keys::ModeSelectionNo); // the first level's is picked after its start
    level.seconds = world_.time().time() - levelStart_;
    level.shots = shots_ - shotsAtStart_;
}

std::span<const engine::Touch> AutoPlayer::tap(glm::vec2 point) {
    touch_ = {0, point, engine::TouchPhase::Began};
    // Makes the next call of frameTouches() send the release before it looks at anything else.
    fingerDown_ = true;
    return {&touch_, 1};
}

std::span<const engine::Touch> AutoPlayer::lift() {
    // Only the phase changes, so the finger leaves the screen at the point where it was last
    // pressed or dragged to.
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
    // The tap goes to the middle of the button: corners at (100, 200) and (300, 260) give (200,
    // 230).
    engine::UiRect::Rect area = rect->screenRect(screenSize);
    point = (area.min + area.max) * 0.5f;
    return true;
}

bool AutoPlayer::headPoint(const game::GamePlayManager& manager, glm::vec2 screenSize,
                           glm::vec2& point) const {
    return characterPoint(manager, screenSize, point, &headCentre);
}

// A person presses where a character shows: the first body of a listed character that the drag's
// ray meets before anything else (a rider's hips sit inside the saddle, a wall may hide the legs).
// When none shows, the press goes to the first body in view and drags away what is in front of it.
bool AutoPlayer::grabPoint(const game::GamePlayManager& manager, const game::WebHandInputManager& drag,
                           glm::vec2 screenSize, glm::vec2& point) const {
    engine::Camera* camera = engine::Camera::main(world_);
    if (!camera || !manager.RagDollsData)
        return false;
    const glm::vec3 eye = camera->object().pose.position();
    for (const auto& character : *manager.RagDollsData) {
        if (!character)
            continue;
        for (const auto& body : character->Ragdoll_Rb) {
            if (!body)
                continue;
            const glm::vec3 centre = game::LevelCheck::aimPoint(body->object());
            const glm::vec3 screenPoint = camera->worldToScreenPoint(centre, screenSize);
            if (!game::LevelCheck::inAimArea(screenPoint, screenSize))
                continue;
            // The ray has the drag's own reach and mask, so what it meets first is judged by the
            // same limits as the drag's.
            std::optional<engine::CastHit> hit = world_.physics().rayCast(
                eye, glm::normalize(centre - eye), drag.MaxDistanceFromCamera, drag.Mask);
            // Any part of the same character in front will do, not just the body aimed at. A hit
            // on something else, or none, moves on to the next body.
            if (hit && hit->collider->object().findInParents<game::characterscript>() == character.get()) {
                point = glm::vec2(screenPoint);
                return true;
            }
        }
    }
    return characterPoint(manager, screenSize, point, &bodyCentre);
}

// The first active character in the list, counted from the current first target, whose `aimAt`
// point shows in the playable part of the screen.
bool AutoPlayer::characterPoint(const game::GamePlayManager& manager, glm::vec2 screenSize, glm::vec2& point,
                                std::optional<glm::vec3> (*aimAt)(const engine::SceneObject&)) const {
    engine::Camera* camera = engine::Camera::main(world_);
    if (!camera || !manager.RagDollsData)
        return false;
    const game::CharacterList& characters = *manager.RagDollsData;
    // Goes once round the list from the first target: with 4 characters and firstTarget_ at 6 the
    // order is 2, 3, 0, 1. An empty list never enters the loop, so there is no remainder by zero.
    for (size_t at = 0; at < characters.size(); ++at) {
        const auto& character = characters[(firstTarget_ + at) % characters.size()];
        const bool shown = character && character->object().activeInHierarchy();
        std::optional<glm::vec3> target = shown ? aimAt(character->object()) : std::nullopt;
        if (!target)
            continue;
        glm::vec3 screenPoint = camera->worldToScreenPoint(*target, screenSize);
        if (game::LevelCheck::inAimArea(screenPoint, screenSize)) {
            point = glm::vec2(screenPoint);
            return true;
        }
    }
    return false;
}

} // namespace app
