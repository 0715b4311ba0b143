#pragma once

#include "engine/services/RecordLimits.h"
#include "engine/services/RemoteConfigBehaviour.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::services {

// Everything that differs between deployments: service identifiers and keys, the privacy-policy
// address and how the local stand-ins behave. Read from one JSON file (the shipped one is
// config/deployment.json); code never spells these values itself.
//
// Every field is optional in the file. Identifiers and keys default to empty text, the
// attribution environment to "sandbox", the stand-ins' behaviour to RemoteConfigBehaviour's and
// RecordLimits' defaults and "ads" to an empty object.
//
// The fields marked secret are keys that must never show: no message quotes them (a damaged file's
// syntax error names only the position), no record or log holds them.
class DeploymentSettings {
public:
    // "mediation": the ad mediation service.
    struct Mediation {
        std::string sdkKey;             // "sdk_key", secret
        std::string interstitialAdUnit; // "interstitial_ad_unit"
        std::string rewardedAdUnit;     // "rewarded_ad_unit"
        std::string bannerAdUnit;       // "banner_ad_unit"
        std::string appOpenAdUnit;      // "app_open_ad_unit"
    };
    // "second_network": the second ad network.
    struct SecondNetwork {
        std::string appId;                      // "app_id"
        std::string rewardedInterstitialAdUnit; // "rewarded_interstitial_ad_unit"
        std::string appOpenAdUnit;              // "app_open_ad_unit"
        std::string mediumRectangleAdUnit;      // "medium_rectangle_ad_unit"
    };
    // "product_analytics".
    struct ProductAnalyticsKeys {
        std::string gameKey;   // "game_key"
        std::string secretKey; // "secret_key", secret
        std::string build;     // "build"
    };
    // "event_analytics".
    struct EventAnalyticsKeys {
        std::string appId;     // "app_id"
        std::string apiKey;    // "api_key", secret
        std::string projectId; // "project_id"
    };
    // "app_metrics".
    struct AppMetricsKeys {
        std::string apiKey; // "api_key", secret
    };
    // "attribution".
    struct AttributionKeys {
        std::string appToken;                // "app_token"
        std::string environment = "sandbox"; // "environment"
    };

    Mediation mediation;
    SecondNetwork secondNetwork;
    ProductAnalyticsKeys productAnalytics;
    EventAnalyticsKeys eventAnalytics;
    AppMetricsKeys appMetrics;
    AttributionKeys attribution;
    std::string privacyPolicyUrl; // "privacy_policy_url"
    // "remote_config": "file", "dependency_status" (a DependencyStatus name), "fetch_outcome" (an
    // outcome name), "throttle_seconds", "latency_ms" {"dependencies", "defaults", "fetch", "activate"}.
    RemoteConfigBehaviour remoteConfig;
    // "records": "max_file_bytes", "kept_in_memory" (both above 0): how much of the stand-ins'
    // call records is kept.
    RecordLimits records;
    // "ads": the ad stand-ins' behaviour, kept as written (a JSON object's text); its fields
    // belong to the ad services.
    std::string ads = "{}";

    /// Reads `file`; on failure returns nothing and sets `error` to a message naming the file and,
    /// for a wrongly typed value, the field.
    static std::optional<DeploymentSettings> load(const std::filesystem::path& file, std::string& error);
    /// The values of the fields marked secret.
    std::vector<std::string> secrets() const {
        return {mediation.sdkKey, productAnalytics.secretKey, eventAnalytics.apiKey, appMetrics.apiKey};
    }
    /// The settings file shipped with the game.
    static std::filesystem::path shippedFile();
};

} // namespace engine::services
