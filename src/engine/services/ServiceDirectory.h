#pragma once

#include <string_view>

namespace engine::services {

class AdMediation;
class DeploymentSettings;
class AppMetrics;
class Attribution;
class Browser;
class EventAnalytics;
class Haptics;
class InAppReview;
class ProductAnalytics;
class RemoteConfig;
class SecondAdNetwork;
class ServiceOverlay;
class Vibration;

// The outside services the game may call, as the world hands them to its components.
class ServiceDirectory {
public:
    virtual ~ServiceDirectory() = default;
    /// The product-analytics service.
    virtual ProductAnalytics& productAnalytics() = 0;
    /// The event-analytics service.
    virtual EventAnalytics& eventAnalytics() = 0;
    /// The app-metrics service.
    virtual AppMetrics& appMetrics() = 0;
    /// The attribution service.
    virtual Attribution& attribution() = 0;
    /// The remote-configuration service.
    virtual RemoteConfig& remoteConfig() = 0;
    /// The haptics service.
    virtual Haptics& haptics() = 0;
    /// The device vibration service.
    virtual Vibration& vibration() = 0;
    /// The ad mediation service.
    virtual AdMediation& adMediation() = 0;
    /// The second ad network.
    virtual SecondAdNetwork& secondAdNetwork() = 0;
    /// The app store's in-app review service.
    virtual InAppReview& inAppReview() = 0;
    /// The system browser.
    virtual Browser& browser() = 0;
    /// What the services show over the game.
    virtual ServiceOverlay& overlay() = 0;
    /// Tells the cards over the game where it showed the newest full-screen ad, which the
    /// service that opened the card was not told.
    void namePlacement(std::string_view placement);
    /// The deployment's identifiers: the ad units the game asks for come from here only.
    virtual const DeploymentSettings& settings() = 0;
};

} // namespace engine::services
