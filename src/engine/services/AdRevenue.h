#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

// One paid ad impression, as sent to the app-metrics and attribution services. Each service reads
// the fields it knows: attribution takes source, amount, currency, network and adUnit (its
// "revenue unit"); app-metrics takes amount, currency, adType, network, adUnit and placement.
struct AdRevenue {
    // The app-metrics service's own ad types.
    enum class AdType { Banner, MediumRectangle, Interstitial, Rewarded, AppOpen, Native, Other };

    std::string source;  // attribution source label, e.g. the SDK that paid
    double amount = 0.0; // in currency units
    std::string currency = "USD";
    std::string network; // the ad network that served the impression
    std::string adUnit;  // ad unit identifier, or the attribution revenue unit
    AdType adType = AdType::Other;
    std::optional<std::string> placement; // app-metrics placement name, lower-cased, when given

    /// The ad type's name as the records show it: "banner", "medium rectangle", ... "other".
    static std::string_view adTypeName(AdType type);
};

} // namespace engine::services
