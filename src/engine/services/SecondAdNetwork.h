#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::services {

// The second ad network: rewarded interstitials, app-open ads and a medium-rectangle banner view.
// It calls back on a thread of its own: every callback below may arrive on any thread, and a
// caller that touches game state must hand the work to the main thread first.
class SecondAdNetwork {
public:
    struct AdRequest {}; // an ad request with nothing set
    struct AdError {
        int code = 0;
        std::string message;
    };
    struct Reward {
        std::string type;
        double amount = 0.0;
    };
    // A paid event: the value in millionths of the currency unit.
    struct AdValue {
        enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
        Precision precision = Precision::Unknown;
        std::int64_t valueMicros = 0;
        std::string currencyCode;
    };
    // The event handlers of a full-screen ad; unset ones are not called.
    struct FullScreenEvents {
        std::function<void()> opened, closed, impression, clicked;
        std::function<void(const AdError&)> failed;
        std::function<void(const AdValue&)> paid;
    };
    // The event handlers of a banner view; unset ones are not called.
    struct BannerEvents {
        std::function<void()> loaded, impression, clicked, opened, closed;
        std::function<void(const AdError&)> loadFailed;
        std::function<void(const AdValue&)> paid;
    };

    // A loaded full-screen ad: a rewarded interstitial or an app-open ad.
    class FullScreenAd {
    public:
        virtual ~FullScreenAd() = default;
        /// Whether the ad can still be shown.
        virtual bool canShowAd() const = 0;
        /// The response information, as text.
        virtual std::string responseInfo() const = 0;
        virtual void setEvents(FullScreenEvents events) = 0;
        /// Shows the ad; `earned` is called when a rewarded ad grants its reward.
        virtual void show(std::function<void(const Reward&)> earned = {}) = 0;
        virtual void destroy() = 0;
    };
    class BannerView {
    public:
        virtual ~BannerView() = default;
        virtual void setEvents(BannerEvents events) = 0;
        virtual void load(const AdRequest& request) = 0;
        virtual void show() = 0;
        virtual void hide() = 0;
        virtual void destroy() = 0;
    };
    enum class BannerSize { MediumRectangle };
    enum class BannerPosition { Center };

    // A load ends with an ad or with an error (or, from a faulty network, with neither).
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;

    virtual ~SecondAdNetwork() = default;

    /// Starts the network; `done` is called once it has.
    virtual void initialize(std::function<void()> done) = 0;
    virtual void loadRewardedInterstitial(std::string_view adUnit, const AdRequest& request,
                                          LoadCallback loaded) = 0;
    virtual void loadAppOpen(std::string_view adUnit, const AdRequest& request, LoadCallback loaded) = 0;
    virtual std::shared_ptr<BannerView> createBannerView(std::string_view adUnit, BannerSize size,
                                                         BannerPosition position) = 0;
};

} // namespace engine::services
