/*
 * Turns each ad type into lower-case text; a value outside the enumerators falls through to
 * "other", and the returned views point at string literals, so they stay valid.
 */
#include "engine/services/AdRevenue.h"

namespace engine::services {

std::string_view AdRevenue::adTypeName(AdType type) {
    switch (type) {
    case AdType::Banner:
        return "banner";
    case AdType::MediumRectangle:
        return "medium rectangle";
    case AdType::Interstitial:
        return "interstitial";
    case AdType::Rewarded:
        return "rewarded";
    case AdType::AppOpen:
        return "app open";
    case AdType::Native:
        return "native";
    case AdType::Other:
        return "other";
    }
    return "other";
}

} // namespace engine::services
