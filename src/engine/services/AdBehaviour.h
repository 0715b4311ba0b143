#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

// How the local ad stand-ins answer, format by format. Read from the "ads" object of the
// deployment settings; a file in the data directory ("file", default "ads.json") may override any
// part of it for one run, as the remote-configuration stand-in's values file does. Latencies and
// display times run in game time.
struct AdFormatBehaviour {
    bool fill = true;                          // "fill": a load that is not scripted to fail succeeds
    int loadLatencyMs = 200;                   // "load_latency_ms"
    std::vector<int> loadFailures;             // "load_failures": error codes of the first loads, in order
    bool displayFails = false;                 // "display_fails": a show fails instead of displaying
    double displaySeconds = 3.0;               // "display_seconds": how long a shown ad stays up
    bool clicked = false;                      // "clicked": the player clicks every shown ad
    bool rewardEarned = true;                  // "reward_earned": a rewarded format grants its reward
    double revenue = 0.0;                      // "revenue": paid per impression, in currency units
    std::string network = "Local Ad Exchange"; // "network": the network that served it
    std::string format;                        // "format": the format text of the impression information

    /// How load number `attempt` (from 0) ends: 0 when it fills, else the scripted error code or,
    /// without one, `noFillCode`.
    int loadOutcome(int attempt, int noFillCode) const {
        if (attempt < static_cast<int>(loadFailures.size()))
            return loadFailures[static_cast<size_t>(attempt)];
        return fill ? 0 : noFillCode;
    }
    /// The defaults, with `formatText` as the impression's format text.
    static AdFormatBehaviour withFormat(std::string formatText) {
        AdFormatBehaviour behaviour;
        behaviour.format = std::move(formatText);
        return behaviour;
    }
};

struct AdBehaviour {
    struct Mediation {
        int initLatencyMs = 50; // "init_latency_ms"
        AdFormatBehaviour interstitial = AdFormatBehaviour::withFormat("INTER");
        AdFormatBehaviour rewarded = AdFormatBehaviour::withFormat("REWARDED");
        AdFormatBehaviour banner = AdFormatBehaviour::withFormat("BANNER");
        AdFormatBehaviour appOpen = AdFormatBehaviour::withFormat("APPOPEN");
    };
    struct SecondNetwork {
        int initLatencyMs = 50; // "init_latency_ms"
        AdFormatBehaviour rewardedInterstitial = AdFormatBehaviour::withFormat("REWARDED_INTERSTITIAL");
        AdFormatBehaviour appOpen = AdFormatBehaviour::withFormat("APP_OPEN");
        AdFormatBehaviour mediumRectangle = AdFormatBehaviour::withFormat("MEDIUM_RECTANGLE");
    };
    struct Review {
        int latencyMs = 100;         // "latency_ms": until the ticket request ends
        int requestError = 0;        // "request_error": 0 gives a ticket, any other value that error
        double displaySeconds = 2.0; // "display_seconds": how long the review card stays up
    };

    std::filesystem::path file = "ads.json"; // "file", relative to the data directory
    bool draw = true;                        // "draw": the window draws the ads it shows
    Mediation mediation;                     // "mediation": "interstitial", "rewarded", "banner", "app_open"
    SecondNetwork secondNetwork; // "second_network": "rewarded_interstitial", "app_open", "medium_rectangle"
    Review review;               // "review"

    /// The behaviour the JSON text `ads` describes; when it is not a JSON object or holds a wrongly
    /// typed value, nothing, with `error` naming the field.
    static std::optional<AdBehaviour> fromText(std::string_view ads, std::string& error);
    /// The deployment's behaviour (the JSON text `ads`) with the data directory's override file laid
    /// over it; an unreadable or wrong override is reported with Log::error and ignored.
    static AdBehaviour resolve(std::string_view ads, const std::filesystem::path& dataDir);
};

} // namespace engine::services
