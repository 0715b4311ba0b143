#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::services {

// The ad mediation service: interstitial, rewarded, banner and app-open ads for ad units of the
// deployment. It calls back on the main thread, between frames.
class AdMediation {
public:
    enum class Format { Interstitial, Rewarded, Banner, AppOpen };
    enum class BannerPosition { BottomCenter };

    // What the service tells about one ad: its unit, format text ("INTER", "REWARDED", "BANNER",
    // "APPOPEN"), the network that served it and, for a paid impression, its revenue.
    struct AdInfo {
        std::string adUnit;
        std::string format;
        std::string network;
        double revenue = 0.0; // currency units
    };
    struct ErrorInfo {
        int code = 0;
        std::string message; // the load-failure information text
    };
    struct Reward {
        std::string label;
        int amount = 0;
    };
    struct Colour {
        float red = 0, green = 0, blue = 0, alpha = 0;
    };
    // The callbacks of one format, each with the ad unit; unset ones are not called.
    struct Callbacks {
        std::function<void(const std::string&, const AdInfo&)> loaded;
        std::function<void(const std::string&, const ErrorInfo&)> loadFailed;
        std::function<void(const std::string&, const ErrorInfo&, const AdInfo&)> displayFailed;
        std::function<void(const std::string&, const AdInfo&)> displayed;
        std::function<void(const std::string&, const AdInfo&)> clicked;
        std::function<void(const std::string&, const AdInfo&)> hidden;
        std::function<void(const std::string&, const Reward&, const AdInfo&)> rewardReceived;
        std::function<void(const std::string&, const AdInfo&)> revenuePaid;
    };

    virtual ~AdMediation() = default;

    /// Has `initialized` called once the service has started.
    virtual void setInitializedCallback(std::function<void()> initialized) = 0;
    /// Starts the service (no list of ad units).
    virtual void initialize() = 0;
    /// Registers the callbacks of `format`, replacing earlier ones.
    virtual void setCallbacks(Format format, Callbacks callbacks) = 0;
    /// Loads an ad of `format` (interstitial, rewarded or app-open) for `adUnit`.
    virtual void load(Format format, std::string_view adUnit) = 0;
    /// Whether an ad of `format` is loaded and may be shown.
    virtual bool isReady(Format format, std::string_view adUnit) = 0;
    /// Shows the loaded ad of `format` (no placement, no custom data).
    virtual void show(Format format, std::string_view adUnit) = 0;
    /// Creates (again) the banner of `adUnit`; it loads, and shows when asked.
    virtual void createBanner(std::string_view adUnit, BannerPosition position) = 0;
    virtual void setBannerExtraParameter(std::string_view adUnit, std::string_view name,
                                         std::string_view value) = 0;
    virtual void setBannerBackgroundColour(std::string_view adUnit, Colour colour) = 0;
    virtual void showBanner(std::string_view adUnit) = 0;
    virtual void hideBanner(std::string_view adUnit) = 0;
    /// Opens the service's debugging screen.
    virtual void showDebugger() = 0;
};

/// "Interstitial", "Rewarded", "Banner" or "AppOpen".
std::string_view formatName(AdMediation::Format format);

} // namespace engine::services
