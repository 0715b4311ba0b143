/*
 * Turns JSON settings into an AdBehaviour, starting from the built-in defaults and replacing only
 * the fields that are present. One error string is shared by the Readers of a document and doubles
 * as the success flag: reading carries on after a problem, and fromJson() returns nothing if the
 * string ended up filled. AdBehaviour::resolve() lays the override file over the deployment's JSON
 * before converting, and falls back a layer at a time when one cannot be used.
 */
#include "engine/services/AdBehaviour.h"

#include "engine/Log.h"
#include "engine/services/internal/JsonFile.h"

#include <algorithm>

namespace engine::services {
namespace {

using nlohmann::json;

constexpr auto isInt32 = engine::internal::JsonReader::holdsInt32;

// Reads typed values out of one JSON object, remembering the first problem.
class Reader {
public:
    // Keeps references to the object and the error string, so both must outlive the Reader and the
    // sections made from it.
    Reader(const json& object, std::string path, std::string& error)
        : object_(object), path_(std::move(path)), error_(error) {}

    void read(const char* key, bool& out) {
        take(key, out, "a boolean", [](const json& v) { return v.is_boolean(); });
    }
    void read(const char* key, int& out) { take(key, out, "a 32-bit integer", isInt32); }
    void read(const char* key, double& out) {
        take(key, out, "a number", [](const json& v) { return v.is_number(); });
    }
    void read(const char* key, std::string& out) {
        take(key, out, "text", [](const json& v) { return v.is_string(); });
    }
    // Goes through text because the JSON holds a string. When the key is absent or wrong, the text
    // still holds the old value and is written back.
    void read(const char* key, std::filesystem::path& out) {
        std::string text = out.string();
        read(key, text);
        out = text;
    }
    void read(const char* key, std::vector<int>& out) {
        take(key, out, "a list of 32-bit integers",
             [](const json& v) { return v.is_array() && std::all_of(v.begin(), v.end(), isInt32); });
    }
    /// A reader of the object under `key` (an empty one when absent).
    Reader section(const char* key) {
        // An absent section is no error: its fields keep their defaults. One of the wrong type is
        // reported, then read as empty so that the caller can go on.
        const auto found = object_.find(key);
        if (found != object_.end() && !found->is_object())
            fail(key, "an object", *found);
        return Reader(found != object_.end() && found->is_object() ? *found : empty(), path(key), error_);
    }

private:
    template <class T, class Check> void take(const char* key, T& out, const char* expected, Check check) {
        // An absent key leaves `out` as it was, which is how defaults survive. A null counts as
        // present and fails the check.
        const auto found = object_.find(key);
        if (found == object_.end())
            return;
        if (!check(*found))
            return fail(key, expected, *found);
        out = found->template get<T>();
    }
    void fail(const char* key, const char* expected, const json& found) {
        // Only the first problem is kept, for example: field "ads.mediation.banner.fill" must be a
        // boolean, found string.
        if (error_.empty())
            error_ = "field \"" + path(key) + "\" must be " + expected + ", found " + found.type_name();
    }
    std::string path(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
    static const json& empty() {
        // Static because a Reader stores a reference to its object, which a temporary would leave
        // dangling.
        static const json object = json::object();
        return object;
    }

    const json& object_;
    std::string path_;
    std::string& error_;
};

void readFormat(Reader format, AdFormatBehaviour& out) {
    format.read("fill", out.fill);
    format.read("load_latency_ms", out.loadLatencyMs);
    format.read("load_failures", out.loadFailures);
    format.read("display_fails", out.displayFails);
    format.read("display_seconds", out.displaySeconds);
    format.read("clicked", out.clicked);
    format.read("reward_earned", out.rewardEarned);
    format.read("revenue", out.revenue);
    format.read("network", out.network);
    format.read("format", out.format);
}

std::optional<AdBehaviour> fromJson(const json& ads, std::string& error) {
    // Text left over from an earlier call would otherwise make a good document fail at the check
    // below.
    error.clear();
    AdBehaviour behaviour;
    Reader root(ads, "ads", error);
    root.read("file", behaviour.file);
    root.read("draw", behaviour.draw);
    Reader mediation = root.section("mediation");
    mediation.read("init_latency_ms", behaviour.mediation.initLatencyMs);
    readFormat(mediation.section("interstitial"), behaviour.mediation.interstitial);
    readFormat(mediation.section("rewarded"), behaviour.mediation.rewarded);
    readFormat(mediation.section("banner"), behaviour.mediation.banner);
    readFormat(mediation.section("app_open"), behaviour.mediation.appOpen);
    Reader second = root.section("second_network");
    second.read("init_latency_ms", behaviour.secondNetwork.initLatencyMs);
    readFormat(second.section("rewarded_interstitial"), behaviour.secondNetwork.rewardedInterstitial);
    readFormat(second.section("app_open"), behaviour.secondNetwork.appOpen);
    readFormat(second.section("medium_rectangle"), behaviour.secondNetwork.mediumRectangle);
    Reader review = root.section("review");
    review.read("latency_ms", behaviour.review.latencyMs);
    review.read("request_error", behaviour.review.requestError);
    review.read("display_seconds", behaviour.review.displaySeconds);
    if (!error.empty())
        return std::nullopt;
    return behaviour;
}

std::optional<json> parseObject(std::string_view text, std::string& error) {
    auto read = engine::internal::JsonReader::parse(text, engine::internal::JsonReader::settingsLimits);
    if (!read) {
        error = read.error;
        return std::nullopt;
    }
    if (!read.document->is_object()) {
        error = std::string("must be a JSON object, found ") + read.document->type_name();
        return std::nullopt;
    }
    return std::move(read.document);
}

} // namespace

std::optional<AdBehaviour> AdBehaviour::fromText(std::string_view ads, std::string& error) {
    const auto object = parseObject(ads, error);
    return object ? fromJson(*object, error) : std::nullopt;
}

AdBehaviour AdBehaviour::resolve(std::string_view adsText, const std::filesystem::path& dataDir) {
    std::string error;
    // On failure `ads` becomes an empty object, so an override can still be merged onto it. The
    // next line then skips fromJson(), which would clear the message before it is logged.
    const json ads = parseObject(adsText, error).value_or(json::object());
    auto shipped = error.empty() ? fromJson(ads, error) : std::nullopt;
    if (!shipped) {
        Log::error("ad stand-ins: deployment settings: " + error + "; using the built-in behaviour");
        shipped = AdBehaviour{};
    }
    // The location is settled before the override is read, so a "file" entry inside the override
    // does not lead to another file.
    const std::filesystem::path file = shipped->file.is_relative() ? dataDir / shipped->file : shipped->file;
    std::error_code missing;
    // With an error code, exists() returns false instead of throwing, so a path that cannot be
    // examined counts as no override.
    if (!std::filesystem::exists(file, missing))
        return *shipped;
    const auto override = internal::JsonFile::readObject(file, "ad behaviour",
                                                         engine::internal::JsonReader::settingsLimits, error);
    if (!override) {
        Log::error(error + "; ignoring it");
        return *shipped;
    }
    json merged = ads;
    // Merging the JSON, not the finished structs, lets an override name a single nested field and
    // keep its neighbours. By merge-patch rules a null removes the key, bringing back the built-in
    // default, and a list such as "load_failures" is replaced whole.
    merged.merge_patch(*override);
    // The merged document is checked as a whole, so one wrong value in the override discards the
    // rest of it too.
    auto overridden = fromJson(merged, error);
    if (!overridden) {
        Log::error(file.string() + ": " + error + "; ignoring it");
        return *shipped;
    }
    return *overridden;
}

} // namespace engine::services
