/*
 * Loads deployment settings from a JSON file into typed fields and reports the first field that is
 * wrong. load() passes the root object to readSettings(), which runs one reader per group; these
 * fetch sections with section() and fields with read(), which picks a convert() overload by the
 * target's type. A FieldError travels back through firstError(), and load() puts the file's path
 * before it. An absent field or section keeps its defaults, while a present one of the wrong type,
 * null included, fails the load.
 */
#include "engine/services/DeploymentSettings.h"

#include "engine/services/internal/JsonFile.h"

#include <initializer_list>

namespace engine::services {
namespace {

using nlohmann::json;
// A message naming the field and what is wrong with it; nothing when the field is fine.
using FieldError = std::optional<std::string>;

// The braced list is built in full, left to right, before this runs, so a bad field does not stop
// the later reads; the first error in list order is the one reported. The same order lets a
// section be filled before the reads that use it.
FieldError firstError(std::initializer_list<FieldError> errors) {
    for (const auto& error : errors)
        if (error)
            return error;
    return std::nullopt;
}

// Names only the JSON type found, not the value, so a mistyped secret is not quoted: a number in
// the mediation key gives field "mediation.sdk_key" must be text, found number.
FieldError wrongType(const std::string& path, std::string_view expected, const json& found) {
    return "field \"" + path + "\" must be " + std::string(expected) + ", found " + found.type_name();
}

FieldError convert(const std::string& path, const json& value, std::string& out) {
    if (!value.is_string())
        return wrongType(path, "text", value);
    out = value.get<std::string>();
    return std::nullopt;
}

FieldError convert(const std::string& path, const json& value, int& out) {
    // get<int>() does no range check and cuts off fractions, so the value is tested first.
    if (!engine::internal::JsonReader::holdsInt32(value))
        return wrongType(path, "a 32-bit integer", value);
    out = value.get<int>();
    return std::nullopt;
}

FieldError convert(const std::string& path, const json& value, std::filesystem::path& out) {
    std::string text;
    if (auto error = convert(path, value, text))
        return error;
    out = text;
    return std::nullopt;
}

// A wrong type is reported by the text overload before the name is looked up. `out` is written
// only for a known name, so a failure leaves its earlier value.
FieldError convert(const std::string& path, const json& value, DependencyStatus& out) {
    std::string text;
    if (auto error = convert(path, value, text))
        return error;
    const auto status = dependencyStatusFromName(text);
    if (!status)
        return "field \"" + path +
               "\" must name a dependency status (e.g. Available, UnavailableOther), found \"" + text + "\"";
    out = *status;
    return std::nullopt;
}

FieldError convert(const std::string& path, const json& value, RemoteConfigBehaviour::FetchOutcome& out) {
    std::string text;
    if (auto error = convert(path, value, text))
        return error;
    const auto outcome = RemoteConfigBehaviour::outcomeFromName(text);
    if (!outcome)
        return "field \"" + path +
               "\" must be one of success, fail, throttle, invalid, pending, cancelled; found \"" + text +
               "\"";
    out = *outcome;
    return std::nullopt;
}

// Top-level fields have no section, so "privacy_policy_url" stands alone, while
// "remote_config.latency_ms" and "fetch" join to "remote_config.latency_ms.fetch".
std::string fieldPath(const std::string& section, const std::string& key) {
    return section.empty() ? key : section + "." + key;
}

// Reads `object[key]` into `out` when present; `out` keeps its default otherwise.
template <typename T>
FieldError read(const json& object, const std::string& section, const std::string& key, T& out) {
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    return convert(fieldPath(section, key), *found, out);
}

// The object `parent[name]`, or an empty object when absent.
FieldError section(const json& parent, const std::string& parentPath, const std::string& name, json& out) {
    const auto found = parent.find(name);
    // With a wrong type, `out` still holds the value found. find() on a non-object yields end(),
    // so the reads that follow in the caller's list find nothing and this section's error stays
    // the first.
    out = found == parent.end() ? json::object() : *found;
    return out.is_object() ? std::nullopt : wrongType(fieldPath(parentPath, name), "an object", out);
}

FieldError readAdNetworks(const json& root, DeploymentSettings& out) {
    json mediation, second;
    return firstError({
        section(root, "", "mediation", mediation),
        read(mediation, "mediation", "sdk_key", out.mediation.sdkKey),
        read(mediation, "mediation", "interstitial_ad_unit", out.mediation.interstitialAdUnit),
        read(mediation, "mediation", "rewarded_ad_unit", out.mediation.rewardedAdUnit),
        read(mediation, "mediation", "banner_ad_unit", out.mediation.bannerAdUnit),
        read(mediation, "mediation", "app_open_ad_unit", out.mediation.appOpenAdUnit),
        section(root, "", "second_network", second),
        read(second, "second_network", "app_id", out.secondNetwork.appId),
        read(second, "second_network", "rewarded_interstitial_ad_unit",
             out.secondNetwork.rewardedInterstitialAdUnit),
        read(second, "second_network", "app_open_ad_unit", out.secondNetwork.appOpenAdUnit),
        read(second, "second_network", "medium_rectangle_ad_unit", out.secondNetwork.mediumRectangleAdUnit),
    });
}

FieldError readAnalytics(const json& root, DeploymentSettings& out) {
    json product, event, metrics, attribution;
    return firstError({
        section(root, "", "product_analytics", product),
        read(product, "product_analytics", "game_key", out.productAnalytics.gameKey),
        read(product, "product_analytics", "secret_key", out.productAnalytics.secretKey),
        read(product, "product_analytics", "build", out.productAnalytics.build),
        section(root, "", "event_analytics", event),
        read(event, "event_analytics", "app_id", out.eventAnalytics.appId),
        read(event, "event_analytics", "api_key", out.eventAnalytics.apiKey),
        read(event, "event_analytics", "project_id", out.eventAnalytics.projectId),
        section(root, "", "app_metrics", metrics),
        read(metrics, "app_metrics", "api_key", out.appMetrics.apiKey),
        section(root, "", "attribution", attribution),
        read(attribution, "attribution", "app_token", out.attribution.appToken),
        read(attribution, "attribution", "environment", out.attribution.environment),
    });
}

FieldError readRemoteConfig(const json& root, RemoteConfigBehaviour& out) {
    json object, latency;
    // `latency` comes out of `object`, not the root, so its section() must stand after the one
    // that fills `object`.
    return firstError({
        section(root, "", "remote_config", object),
        read(object, "remote_config", "file", out.file),
        read(object, "remote_config", "dependency_status", out.dependencyStatus),
        read(object, "remote_config", "fetch_outcome", out.fetchOutcome),
        read(object, "remote_config", "throttle_seconds", out.throttleSeconds),
        section(object, "remote_config", "latency_ms", latency),
        read(latency, "remote_config.latency_ms", "dependencies", out.latencyMs.dependencies),
        read(latency, "remote_config.latency_ms", "defaults", out.latencyMs.defaults),
        read(latency, "remote_config.latency_ms", "fetch", out.latencyMs.fetch),
        read(latency, "remote_config.latency_ms", "activate", out.latencyMs.activate),
    });
}

FieldError positive(const std::string& path, int value) {
    if (value > 0)
        return std::nullopt;
    return "field \"" + path + "\" must be above 0, found " + std::to_string(value);
}

FieldError readRecords(const json& root, RecordLimits& out) {
    json object;
    // Each positive() stands after the read() of its field, so it checks the value just stored, or
    // the default when the field is absent. After a wrong type the default is still there, and the
    // type error comes first in the list.
    return firstError({
        section(root, "", "records", object),
        read(object, "records", "max_file_bytes", out.maxFileBytes),
        positive("records.max_file_bytes", out.maxFileBytes),
        read(object, "records", "kept_in_memory", out.keptInMemory),
        positive("records.kept_in_memory", out.keptInMemory),
    });
}

// The ad stand-ins read their own section later; it is kept as written.
FieldError readAds(const json& root, std::string& out) {
    json ads;
    FieldError error = section(root, "", "ads", ads);
    // An absent section gives "{}". The text is the parsed object written out compactly, so the
    // file's own spacing is not kept.
    out = ads.dump();
    return error;
}

FieldError readSettings(const json& root, DeploymentSettings& out) {
    // The order decides which error is seen: with faults in both "records" and "ads", the
    // "records" one is reported.
    return firstError({
        readRecords(root, out.records),
        readAdNetworks(root, out),
        readAnalytics(root, out),
        read(root, "", "privacy_policy_url", out.privacyPolicyUrl),
        readRemoteConfig(root, out.remoteConfig),
        readAds(root, out.ads),
    });
}

} // namespace

std::optional<DeploymentSettings> DeploymentSettings::load(const std::filesystem::path& file,
                                                           std::string& error) {
    const auto root = internal::JsonFile::readObject(file, "deployment settings",
                                                     engine::internal::JsonReader::settingsLimits, error);
    if (!root)
        return std::nullopt;
    // Fields are filled in a local object, so a failed load hands out no half-read settings.
    DeploymentSettings settings;
    if (auto fieldError = readSettings(*root, settings)) {
        error = file.string() + ": " + *fieldError;
        return std::nullopt;
    }
    return settings;
}

std::filesystem::path DeploymentSettings::shippedFile() {
    return KNOCKABOUT_CONFIG_FILE;
}

} // namespace engine::services
