/*
 * Drives the game's mode and store panels as a small state machine that yields at most one tap
 * point per frame. nextTap counts down the pause, then step looks at the panels as they are now
 * and chooses the control; tapOn turns it into a point, moves to the next state and starts the
 * pause. Whether a tap worked shows only in the following state, which looks for the panel it
 * needs. A failure goes to Finished with its reason kept.
 */
#include "app/PanelPicker.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game_flow/GamePlayManager.h"
#include "game_flow/UIManager.h"
#include "selection/buttonhandler.h"
#include "selection/gunselectionpanel.h"
#include "selection/modeselection.h"
#include "selection/modeselectionbuttonhandleer.h"
#include "ui/PanelSwitch.h"

namespace app {
namespace {

// The button whose action names `method` (with `argument`, when given) among those under `root`.
const engine::SceneObject* buttonCalling(const engine::SceneObject* root, std::string_view method,
                                         std::optional<int> argument = std::nullopt) {
    if (!root)
        return nullptr;
    for (engine::Button* button : root->findAllInChildren<engine::Button>(true))
        for (const engine::ButtonAction& action : button->onClick)
            if (action.method && action.method->name == method && (!argument || action.argument == *argument))
                return &button->object();
    return nullptr;
}

// The control that opens `panel`.
const engine::SceneObject* opener(const game::UIManager& ui, const engine::SceneObject* panel) {
    const engine::SceneObject* controls = ui.Gameplay.get();
    if (!controls || !panel)
        return nullptr;
    // Matched by the panel a switch points to, not by the switch's name, so the first switch for
    // that panel is taken.
    for (game::PanelSwitch* panelSwitch : controls->findAllInChildren<game::PanelSwitch>(true))
        if (panelSwitch->panel.get() == panel)
            return &panelSwitch->object();
    return nullptr;
}

// A missing object counts as hidden, and so does one whose parent is inactive.
bool shown(const engine::SceneObject* object) {
    return object && object->activeInHierarchy();
}

} // namespace

// The mode comes before the skin when both are asked for. With neither, the picker is done from
// the start.
PanelPicker::PanelPicker(std::optional<int> mode, std::optional<int> skin)
    : mode_(mode), skin_(skin), step_(mode   ? Step::OpenModes
                                      : skin ? Step::OpenStore
                                             : Step::Finished) {}

std::optional<glm::vec2> PanelPicker::nextTap(const game::GamePlayManager& manager, glm::vec2 screenSize) {
    if (done())
        return std::nullopt;
    // After a tap the next three calls return nothing and the fourth takes the next step. The last
    // tap is returned by the same call that makes done() true, so the caller must use the point
    // before it asks done().
    if (wait_ > 0) {
        --wait_;
        return std::nullopt;
    }
    return step(manager, screenSize);
}

std::optional<glm::vec2> PanelPicker::step(const game::GamePlayManager& manager, glm::vec2 screenSize) {
    const game::UIManager* ui = manager._uiManager.get();
    if (!ui)
        return fail("autoplay: the game scene has no user-interface manager");
    const engine::SceneObject* modePanel = manager.modeselectionpanel.get();
    const engine::SceneObject* store = ui->StorePanel.get();
    const Step afterMode = skin_ ? Step::OpenStore : Step::Finished;
    switch (step_) {
    case Step::OpenModes:
        // A panel that is already open needs no tap. The state moves on first, so this calls
        // itself only once.
        if (shown(modePanel)) {
            step_ = Step::PickMode;
            return step(manager, screenSize);
        }
        return tapOn(opener(*ui, modePanel), Step::PickMode, screenSize);
    case Step::PickMode: {
        const auto* panel = modePanel ? modePanel->find<game::modeselection>() : nullptr;
        if (!panel)
            return fail("autoplay: the mode panel did not open");
        // The button is known by the mode number its action passes to btntap, not by its place in
        // the list.
        for (const auto& handler : panel->selectedbtn)
            if (const engine::SceneObject* button =
                    buttonCalling(handler ? &handler->object() : nullptr, "btntap", *mode_))
                return pickOrFail(button, handler->lockimg.get(), "mode " + std::to_string(*mode_), afterMode,
                                  screenSize);
        return fail("autoplay: the mode panel has no button for mode " + std::to_string(*mode_));
    }
    case Step::OpenStore:
        if (shown(store)) {
            step_ = Step::PickSkin;
            return step(manager, screenSize);
        }
        // The store is opened through the gun selection control, so a hidden one ends the picking
        // here rather than with a tap on nothing visible.
        if (!shown(manager.gunSelection.get()))
            return fail("autoplay: gun skins are picked in the guns mode; the store button is hidden");
        return tapOn(manager.gunSelection.get(), Step::PickSkin, screenSize);
    case Step::PickSkin: {
        const auto* panel = store ? store->find<game::gunselectionpanel>() : nullptr;
        // A negative skin becomes a huge size_t and so fails the range test below like any other
        // skin past the end.
        const size_t skin = static_cast<size_t>(*skin_);
        if (!panel || skin >= panel->guns.size() || !panel->guns[skin])
            return fail("autoplay: the store has no button for skin " + std::to_string(*skin_));
        const game::buttonhandler& handler = *panel->guns[skin];
        return pickOrFail(&handler.object(), handler.lockimg.get(), "skin " + std::to_string(*skin_),
                          Step::CloseStore, screenSize);
    }
    case Step::CloseStore:
        return tapOn(buttonCalling(store, "CloseStorePanel"), Step::Finished, screenSize);
    case Step::Finished:
        break;
    }
    return std::nullopt;
}

// Gives the centre of the target's screen rectangle: corners (100, 200) and (200, 260) give (150,
// 230). The state advances here, before the tap has had an effect; a target that is missing or has
// no UiRect fails and leaves no pause.
std::optional<glm::vec2> PanelPicker::tapOn(const engine::SceneObject* target, Step next,
                                            glm::vec2 screenSize) {
    const engine::UiRect* rect = target ? target->find<engine::UiRect>() : nullptr;
    if (!rect)
        return fail("autoplay: a control to tap on the way to the picks is missing");
    step_ = next;
    wait_ = framesBetweenTaps;
    engine::UiRect::Rect area = rect->screenRect(screenSize);
    return (area.min + area.max) * 0.5f;
}

// A locked item is still tapped, so the run shows its answer before it ends.
std::optional<glm::vec2> PanelPicker::pickOrFail(const engine::SceneObject* button,
                                                 const engine::SceneObject* lock, const std::string& item,
                                                 Step next, glm::vec2 screenSize) {
    // Read before the tap is handed out, so it tells how the item stood when it was chosen.
    const bool locked = shown(lock);
    std::optional<glm::vec2> point = tapOn(button, locked ? Step::Finished : next, screenSize);
    // Set after tapOn, so for a locked item this reason replaces one that tapOn may have left.
    if (locked)
        failure_ = "autoplay: " + item + " is locked";
    return point;
}

std::optional<glm::vec2> PanelPicker::fail(std::string why) {
    failure_ = std::move(why);
    step_ = Step::Finished;
    return std::nullopt;
}

} // namespace app
