/*
 * Walks a built level and collects the reasons it could not be played, as lines of text. The entry
 * point first checks poses, colliders and animation over the whole object tree, then the character
 * lists, then each listed character, whose head must be visible and reachable by a ray from the
 * camera. The list step gathers the characters that the later steps read, so it has to run before
 * them. Faults are appended to one shared vector and do not throw, so one run can report many of
 * them.
 */
#include "game_flow/LevelCheck.h"

#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "player/PlayerController.h"
#include "ragdoll/Tagtype.h"
#include "ragdoll/characterscript.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

namespace game {
namespace {

// Marks the part that counts as the target: headOf searches for it, and checkObject reports it
// where no character stands above.
constexpr const char* headTag = "head";
// Roles whose reaction knocks the object away, breaks it or hides it: a shot can clear them first.
constexpr std::array<Tagtype, 9> givingWay = {Tagtype::head,   Tagtype::Ragdoll,   Tagtype::sheesha,
                                              Tagtype::baloon, Tagtype::helmet,    Tagtype::addforce,
                                              Tagtype::hurdle, Tagtype::Explosion, Tagtype::bricks};

// Stream formatting keeps the messages short: 100.0f reads "100", where std::to_string would give
// "100.000000".
std::string number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

std::string vector(glm::vec3 value) {
    return "(" + number(value.x) + ", " + number(value.y) + ", " + number(value.z) + ")";
}

bool finite(glm::vec3 value) {
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

bool withinBounds(glm::vec3 value, float halfExtent) {
    return finite(value) && glm::all(glm::lessThanEqual(glm::abs(value), glm::vec3(halfExtent)));
}

// An object counts as within itself, since the climb starts at the object and not at its parent.
bool isWithin(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* at = &object; at; at = at->parent())
        if (at == &ancestor)
            return true;
    return false;
}

// The lengths of the matrix's three axis columns give the scale with the rotation left out. The
// sign is lost too: a mirrored axis of -2 reads as 2, which suits the size checks.
glm::vec3 worldScale(const engine::SceneObject& object) {
    const glm::mat4& matrix = object.pose.worldMatrix();
    return {glm::length(glm::vec3(matrix[0])), glm::length(glm::vec3(matrix[1])),
            glm::length(glm::vec3(matrix[2]))};
}

} // namespace

const engine::SceneObject* LevelCheck::headOf(const engine::SceneObject& character) {
    if (character.tag == headTag)
        return &character;
    // Children are searched in order, each to its full depth. With two heads, the one in the
    // earlier branch wins even if the other sits closer to the character.
    for (size_t i = 0; i < character.childCount(); ++i)
        if (const engine::SceneObject* head = headOf(*character.child(i)))
            return head;
    return nullptr;
}

// A bone's origin sits at its joint (the head's at the neck); a shot aimed there can pass beside it.
glm::vec3 LevelCheck::aimPoint(const engine::SceneObject& part) {
    const engine::Collider* collider = part.find<engine::Collider>();
    // The collider's centre is in the part's own space, so it goes through the world matrix with w
    // = 1 to pick up the translation. For an unrotated, unscaled part at (0, 2, 0), a centre of
    // (0, 0.1, 0) gives (0, 2.1, 0).
    const glm::vec3 centre = collider ? collider->center() : glm::vec3(0.0f);
    return glm::vec3(part.pose.worldMatrix() * glm::vec4(centre, 1.0f));
}

bool LevelCheck::inAimArea(glm::vec3 screenPoint, glm::vec2 screenSize) {
    // The depth is tested because a point behind the camera can still project to coordinates
    // inside the screen. The screen's borders count as inside, but a point exactly on the top edge
    // of the bottom strip does not.
    return screenPoint.z > 0.0f && screenPoint.x >= 0.0f && screenPoint.x <= screenSize.x &&
           screenPoint.y > PlayerController::bottomStripShare * screenSize.y && screenPoint.y <= screenSize.y;
}

std::vector<std::string> LevelCheck::problems(const engine::SceneObject& root, std::string_view file,
                                              const engine::Camera* camera, Purpose purpose) {
    LevelCheck check(root, file, camera);
    const LevelData* data = root.find<LevelData>();
    if (!data) {
        check.report(root, "LevelData", "", "the level's root carries no LevelData");
        return check.problems_;
    }
    check.checkObject(root);
    // When a level has both variants, LevelData replaces Ragdolls with one of the other two lists
    // on activation, so all three are checked whichever is in use.
    check.checkList(*data, *data->Ragdolls, "Ragdolls");
    check.checkList(*data, *data->oldcharacterRagdoll, "oldcharacterRagdoll");
    check.checkList(*data, *data->newcharacterRagdoll, "newcharacterRagdoll");
    if (purpose == Purpose::Content && data->Ragdolls->empty())
        check.report(*data, "Ragdolls", "lists no character, so the level would be won before a shot");
    // By now listed_ holds the characters of all three lists, which seeThrough needs to recognise
    // the others standing in the way. A character named in two lists is checked once.
    for (const characterscript* character : check.listed_)
        check.checkCharacter(*character);
    return check.problems_;
}

// Poses, colliders and animation of the object and everything below it, active or not: a hidden
// part may be revealed in play.
// What lies below an object beyond the diorama is beyond it too, and is not reported again.
void LevelCheck::checkObject(const engine::SceneObject& object) {
    if (!withinBounds(object.pose.position(), boundsHalfExtent)) {
        report(object, "", "pose.position",
               "world position " + vector(object.pose.position()) + " lies outside the diorama (within " +
                   number(boundsHalfExtent) + " of the origin)");
        return;
    }
    // Collider spans are computed from this scale and children inherit it through their matrices,
    // so the walk stops here instead of reporting the same fault all the way down.
    if (!finite(worldScale(object))) {
        report(object, "", "pose.scale", "the world scale is not finite");
        return;
    }
    if (object.tag == headTag && !object.findInParents<characterscript>())
        report(object, "", "tag",
               "tagged \"head\" with no characterscript above it: a strike there would knock out no one");
    checkColliders(object);
    checkAnimation(object);
    for (size_t i = 0; i < object.childCount(); ++i)
        checkObject(*object.child(i));
}

void LevelCheck::checkColliders(const engine::SceneObject& object) {
    const glm::vec3 scale = worldScale(object);
    // Spheres and capsules are measured with the largest axis scale, boxes axis by axis. A sphere
    // of radius 30 under scale (1, 2, 1) spans 2 * 30 * 2 = 120 and passes the limit of 200;
    // radius 60 spans 240 and is reported.
    const float largest = std::max({scale.x, scale.y, scale.z});
    auto checkSize = [&](const engine::Component& collider, std::string_view field, float size,
                         float scaled) {
        // The comparisons are written negated so that NaN, which fails every comparison, lands in
        // the reporting branch. A size gets at most one report, because a span worked out from an
        // invalid size would say nothing new.
        if (!(size >= 0.0f) || !std::isfinite(size))
            report(collider, field, number(size) + " is not a size of 0 or more");
        else if (!(scaled <= 2.0f * boundsHalfExtent))
            report(collider, field,
                   number(size) + " spans " + number(scaled) + " in the world, beyond the diorama");
    };
    for (const auto& component : object.components()) {
        if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(component.get()))
            checkSize(*sphere, "radius", sphere->radius(), 2.0f * sphere->radius() * largest);
        else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(component.get())) {
            checkSize(*capsule, "radius", capsule->radius(), 2.0f * capsule->radius() * largest);
            // The height is already a full extent, so it is not doubled as the radius is.
            checkSize(*capsule, "height", capsule->height(), capsule->height() * largest);
        } else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(component.get()))
            for (int axis = 0; axis < 3; ++axis)
                checkSize(*box, "size", box->size()[axis], box->size()[axis] * scale[axis]);
    }
}

// Every controller and clip named in the level must be one that plays.
void LevelCheck::checkAnimation(const engine::SceneObject& object) {
    engine::AnimationLibrary& library = object.world().animations();
    for (const auto& component : object.components()) {
        if (const auto* controller = dynamic_cast<const engine::AnimationController*>(component.get())) {
            // A controller with no name is not looked up and is reported like an unreadable one.
            // An empty state name or an empty clip name is accepted.
            auto asset =
                controller->controller.empty() ? nullptr : library.controller(controller->controller);
            if (!asset)
                report(*controller, "controller",
                       "\"" + controller->controller + "\" is not a controller that can be read");
            else if (asset->states.empty())
                report(*controller, "controller", "\"" + controller->controller + "\" has no state to play");
            else if (!controller->state.empty() && asset->stateIndex(controller->state) < 0)
                report(*controller, "state",
                       "\"" + controller->controller + "\" has no state \"" + controller->state + "\"");
        } else if (const auto* player = dynamic_cast<const engine::ClipPlayer*>(component.get())) {
            if (!player->clip.empty() && !library.clip(player->clip))
                report(*player, "clip", "\"" + player->clip + "\" is not a clip that can be read");
        }
    }
}

void LevelCheck::checkList(const LevelData& data, const CharacterList& list, std::string_view field) {
    // The two vectors run in parallel: seenAt[k] is the list index where seen[k] first stood. For
    // the list A, null, B, A, B they end as {A, B} and {0, 2}; entry 1 is reported as null, entry
    // 3 as a repeat of entry 0, and entry 4 stays silent.
    std::vector<const characterscript*> seen;
    std::vector<size_t> seenAt;
    bool repeatReported = false; // a character listed ten thousand times is one fault
    for (size_t index = 0; index < list.size(); ++index) {
        const characterscript* character = list[index].get();
        std::string entry = std::string(field) + "[" + std::to_string(index) + "]";
        if (!character) {
            report(data, entry, "names no character");
            continue;
        }
        auto earlier = std::find(seen.begin(), seen.end(), character);
        if (earlier != seen.end()) {
            if (!repeatReported)
                report(data, entry,
                       "repeats " + std::string(field) + "[" +
                           std::to_string(seenAt[earlier - seen.begin()]) + "], " +
                           pathOf(character->object()) + "; a character is listed once");
            repeatReported = true;
            continue;
        }
        seen.push_back(character);
        seenAt.push_back(index);
        // Repeats are judged within one list, while listed_ spans them all. A character in both
        // Ragdolls and a variant list is therefore no fault and is added once.
        if (std::find(listed_.begin(), listed_.end(), character) == listed_.end())
            listed_.push_back(character);
    }
}

void LevelCheck::checkCharacter(const characterscript& character) {
    if (!character.anim)
        report(character, "anim", "no animation controller: the character could never be knocked out");
    // checkAim dereferences the result of headOf, so it may run only when a head was found.
    if (!headOf(character.object()))
        report(character, "", "no object tagged \"head\" below the character: no shot can knock it out");
    else
        checkAim(character);
}

// The head must show inside the part of the view that takes aim, and the ray from the camera
// through it must meet nothing first that a shot cannot clear. A character hidden at the start is
// revealed later, so only its place in the view is checked.
void LevelCheck::checkAim(const characterscript& character) {
    if (!camera_)
        return;
    const engine::SceneObject& head = *headOf(character.object());
    const glm::vec2 screen = engine::UiRect::canvasSize;
    const glm::vec3 centre = aimPoint(head);
    const bool inView = inAimArea(camera_->worldToScreenPoint(centre, screen), screen);
    if (!inView) {
        report(head, "", "pose.position",
               "the head at " + vector(centre) + " is outside the part of the view that takes aim");
        return;
    }
    if (!head.activeInHierarchy())
        return;
    const glm::vec3 eye = camera_->object().pose.position();
    // Being in view requires a positive depth, so the head's centre cannot coincide with the eye
    // and the division below has a non-zero length.
    const float distance = glm::length(centre - eye);
    std::vector<engine::CastHit> hits;
    engine::PhysicsWorld& physics = root_.world().physics();
    // The ray runs one unit past the aim point, so it does not end right at the spot it is meant
    // to reach.
    physics.rayCastAll(eye, (centre - eye) / distance, distance + 1.0f, engine::allLayers, hits);
    // The first head hit or the first blocker decides, so this relies on the hits being ordered
    // from near to far. Balloon, body, head passes; wall, head is reported with the wall's path.
    for (const engine::CastHit& hit : hits) {
        const engine::SceneObject& struck = hit.collider->object();
        // Colliders on objects below the head count as the head too.
        if (isWithin(struck, head))
            return;
        if (!seeThrough(struck, character.object())) {
            report(head, "", "pose.position",
                   "the head is hidden from the camera behind " + pathOf(struck) +
                       ", which a shot cannot clear");
            return;
        }
    }
    // Reached when the ray met nothing, or only things a shot can clear. A head without a collider
    // can end here, since aimPoint then falls back to its origin.
    report(head, "", "", "the aim ray from the camera finds no collider of the head");
}

// The character's own body, other characters in the way and props that give way to a hit.
bool LevelCheck::seeThrough(const engine::SceneObject& hit, const engine::SceneObject& character) const {
    if (isWithin(hit, character))
        return true;
    for (const characterscript* other : listed_)
        if (isWithin(hit, other->object()))
            return true;
    // The tag may sit on any ancestor, so an untagged collider inside a prop tagged as a hurdle
    // still gives way. Tags for which roleOf returns no role are passed over.
    for (const engine::SceneObject* at = &hit; at; at = at->parent()) {
        std::optional<Tagtype> role = roleOf(at->tag);
        if (role && std::find(givingWay.begin(), givingWay.end(), *role) != givingWay.end())
            return true;
    }
    return false;
}

void LevelCheck::report(const engine::SceneObject& object, std::string_view component, std::string_view field,
                        const std::string& message) {
    // An empty component or field drops out together with its colon. A fault in the tag of
    // Guard/Head below the root Level reads "FILE: Level/Guard/Head: tag: message".
    std::string line = file_ + ": " + pathOf(object) + ": ";
    if (!component.empty())
        line += std::string(component) + ": ";
    if (!field.empty())
        line += std::string(field) + ": ";
    problems_.push_back(line + message);
}

void LevelCheck::report(const engine::Component& component, std::string_view field,
                        const std::string& message) {
    const engine::ComponentType* type = component.type();
    report(component.object(), type ? type->name() : "component", field, message);
}

std::string LevelCheck::pathOf(const engine::SceneObject& object) const {
    std::string path = object.name;
    // The climb stops above the checked root, so the path begins with the root's own name and
    // leaves out whatever holds the level.
    for (const engine::SceneObject* at = object.parent(); at && isWithin(*at, root_); at = at->parent())
        path = at->name + "/" + path;
    return path;
}

} // namespace game
