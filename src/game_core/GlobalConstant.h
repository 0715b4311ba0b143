#pragma once

#include "engine/Log.h"

#include <string>

namespace game {

// Process-wide texts and flags.
class GlobalConstant {
public:
    /// The mode name sent with every level progression report.
    static inline const std::string LevelsMode = "Levels";
    /// Placements of the most recent interstitial, rewarded and rewarded-interstitial requests.
    static inline std::string ad_placement_name_inter;
    static inline std::string ad_placement_name_rwd;
    static inline std::string ad_placement_name_rwdInt;
    /// Whether the engine's diagnostic log output is on for the whole game.
    static inline bool UseLogs = false;

    /// Puts the placements and the log switch back as the program starts, with the engine's
    /// diagnostic output following the switch from the first line on.
    static void resetStatics() {
        ad_placement_name_inter.clear();
        ad_placement_name_rwd.clear();
        ad_placement_name_rwdInt.clear();
        UseLogs = false;
        engine::Log::setEnabled(UseLogs);
    }
};

} // namespace game
