/*
 * Converts between roles and tag strings through one table, indexed directly one way and searched
 * the other.
 */
#include "ragdoll/Tagtype.h"

#include <array>

namespace game {

namespace {

// The order must match the enum's values: helmet is 7, so its name sits at index 7.
constexpr std::array<std::string_view, 28> roleNames{
    "didnotcollide", "Ragdoll",   "rightforearm", "head",        "wall",      "newwall",   "offBullet",
    "helmet",        "righthand", "toilet",       "leftforearm", "bricks",    "addforce",  "button",
    "baloon",        "stomach",   "leg",          "lefthand",    "rightknee", "rightfoot", "horse",
    "leftknee",      "leftfoot",  "hurdle",       "Hand",        "Explosion", "sheesha",   "general",
};

} // namespace

std::string_view tagOf(Tagtype role) {
    return roleNames[static_cast<size_t>(role)];
}

// Case matters: "Hand" gives role 24, while "hand" gives none.
std::optional<Tagtype> roleOf(std::string_view tag) {
    for (size_t value = 0; value < roleNames.size(); ++value)
        if (roleNames[value] == tag)
            return static_cast<Tagtype>(value);
    return std::nullopt;
}

} // namespace game
