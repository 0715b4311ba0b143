/*
 * Plays the ad mediation service locally: calls are recorded, and answers follow from the
 * configured behaviour of each format. Answers go through onMainThreadAfter(), which waits and
 * then posts to the main-thread queue, so callbacks do not run inside the call that caused them.
 * State is kept in one slot per format, not per ad unit. A full-screen ad goes from load() through
 * finishLoad(), which marks it ready, to show(), which uses it up, then display() and dismiss(). A
 * banner is loaded by createBanner() and then switched by showBanner() and hideBanner().
 */
#include "engine/services/LocalAdMediation.h"
#include "engine/services/internal/CallIfSet.h"
#include "engine/services/internal/CallRecorder.h"

namespace engine::services {
namespace {

// A load outcome equal to this is reported as "No fill"; other non-zero outcomes are reported as
// "Load failed".
constexpr int noFillCode = 204;
constexpr int notReadyCode = -24;

ServiceOverlay::Kind cardKind(AdMediation::Format format) {
    return format == AdMediation::Format::Banner ? ServiceOverlay::Kind::Banner
                                                 : ServiceOverlay::Kind::FullScreen;
}

nlohmann::json what(AdMediation::Format format, std::string_view adUnit) {
    return {{"format", formatName(format)}, {"adUnit", adUnit}};
}

} // namespace

std::string_view formatName(AdMediation::Format format) {
    switch (format) {
    case AdMediation::Format::Interstitial:
        return "Interstitial";
    case AdMediation::Format::Rewarded:
        return "Rewarded";
    case AdMediation::Format::Banner:
        return "Banner";
    case AdMediation::Format::AppOpen:
        return "AppOpen";
    }
    return "Interstitial";
}

// The SDK key is reduced to whether it is set, which is what initialize() records; its text goes
// no further.
LocalAdMediation::LocalAdMediation(const DeploymentSettings::Mediation& keys,
                                   AdBehaviour::Mediation behaviour, ServiceOverlay& overlay,
                                   const std::filesystem::path& dataDir, ServiceClock clock,
                                   MainThreadQueue& mainThread, BackgroundWork work, RecordLimits limits)
    : keySet_(!keys.sdkKey.empty()), behaviour_(std::move(behaviour)), overlay_(overlay),
      mainThread_(mainThread),
      recorder_(std::make_unique<internal::CallRecorder>("mediation", dataDir, clock, mainThread, limits)),
      answers_(clock, work) {}

LocalAdMediation::~LocalAdMediation() = default;

const AdFormatBehaviour& LocalAdMediation::behaviourOf(Format format) const {
    switch (format) {
    case Format::Interstitial:
        return behaviour_.interstitial;
    case Format::Rewarded:
        return behaviour_.rewarded;
    case Format::Banner:
        return behaviour_.banner;
    case Format::AppOpen:
        return behaviour_.appOpen;
    }
    return behaviour_.interstitial;
}

// The format text comes from the configured behaviour, not from formatName(), which serves the
// records.
AdMediation::AdInfo LocalAdMediation::infoOf(Format format, std::string_view adUnit) const {
    const AdFormatBehaviour& behaviour = behaviourOf(format);
    return {std::string(adUnit), behaviour.format, behaviour.network, behaviour.revenue};
}

// The worker only carries the work over; it runs on the main thread, in the next frame's turn.
void LocalAdMediation::onMainThreadAfter(double seconds, std::function<void()> work) {
    answers_.after(seconds, [this, work = std::move(work)] { mainThread_.post(work); });
}

void LocalAdMediation::setInitializedCallback(std::function<void()> initialized) {
    initialized_ = std::move(initialized);
}

void LocalAdMediation::initialize() {
    recorder_->record("initialize", {{"sdkKeySet", keySet_}});
    // Dividing by 1000.0 keeps fractions of a second: 250 ms becomes 0.25 s. The callback is
    // looked up when the answer arrives, so one set after initialize() but before then is still
    // called.
    onMainThreadAfter(behaviour_.initLatencyMs / 1000.0, [this] {
        recorder_->record("initialized");
        internal::callIfSet(initialized_);
    });
}

void LocalAdMediation::setCallbacks(Format format, Callbacks callbacks) {
    recorder_->record("setCallbacks", {{"format", formatName(format)}});
    // The whole set is replaced, so a callback left unset in the new one is dropped. Pending
    // answers look the slot up when they run and use the new set.
    slot(format).callbacks = std::move(callbacks);
}

void LocalAdMediation::load(Format format, std::string_view adUnit) {
    recorder_->record("load", what(format, adUnit));
    startLoad(format, adUnit);
}

void LocalAdMediation::startLoad(Format format, std::string_view adUnit) {
    // The load takes the count before the increment and carries it along, so overlapping loads
    // keep their own numbers: with the counter at 2, this load is attempt 2 and the next is 3. The
    // ad unit is copied because the caller's view may be gone by the time the answer runs.
    const int attempt = slot(format).loads++;
    onMainThreadAfter(
        behaviourOf(format).loadLatencyMs / 1000.0,
        [this, format, unit = std::string(adUnit), attempt] { finishLoad(format, unit, attempt); });
}

void LocalAdMediation::finishLoad(Format format, const std::string& adUnit, int attempt) {
    const AdFormatBehaviour& behaviour = behaviourOf(format);
    const int code = behaviour.loadOutcome(attempt, noFillCode);
    nlohmann::json result = what(format, adUnit);
    result["loaded"] = code == 0;
    result["code"] = code;
    recorder_->record("loadResult", std::move(result));
    Slot& state = slot(format);
    state.adUnit = adUnit;
    // Code 0 means loaded. A failure leaves `ready` as it was, so an ad loaded earlier can still
    // be shown.
    if (code != 0) {
        internal::callIfSet(state.callbacks.loadFailed, adUnit,
                            ErrorInfo{code, code == noFillCode ? "No fill" : "Load failed"});
        return;
    }
    // Set before the callback, so a `loaded` handler that calls show() at once finds the ad ready.
    state.ready = true;
    internal::callIfSet(state.callbacks.loaded, adUnit, infoOf(format, adUnit));
}

bool LocalAdMediation::isReady(Format format, std::string_view adUnit) {
    const bool ready = slot(format).ready;
    nlohmann::json recorded = what(format, adUnit);
    recorded["ready"] = ready;
    recorder_->record("isReady", std::move(recorded));
    return ready;
}

void LocalAdMediation::show(Format format, std::string_view adUnit) {
    recorder_->record("show", what(format, adUnit));
    Slot& state = slot(format);
    const std::string unit(adUnit);
    // Both paths clear `ready`, so one load serves at most one show, even when the display is set
    // to fail. The failure is reported later through the queue, with the same code for either
    // cause.
    if (!state.ready || behaviourOf(format).displayFails) {
        state.ready = false;
        onMainThreadAfter(0.0, [this, format, unit] {
            recorder_->record("displayFailed", what(format, unit));
            internal::callIfSet(slot(format).callbacks.displayFailed, unit,
                                ErrorInfo{notReadyCode, "Display failed"}, infoOf(format, unit));
        });
        return;
    }
    state.ready = false;
    display(format, unit);
}

// The card opens with the show; its callbacks follow in the next frames, as the service's own would.
void LocalAdMediation::display(Format format, const std::string& adUnit) {
    const AdFormatBehaviour& behaviour = behaviourOf(format);
    const std::string title = format == Format::AppOpen ? "App open" : std::string(formatName(format));
    // The card's number is not known until open() returns, so the close handler reads it from the
    // slot when pressed. It passes that number on, so the delayed dismissal cannot hit a card
    // opened in between.
    const std::uint64_t card = overlay_.open(cardKind(format), title, [this, format] {
        const std::uint64_t pressed = slot(format).shown;
        onMainThreadAfter(0.0, [this, format, pressed] { dismiss(format, pressed); });
    });
    slot(format).shown = card;
    // Within this step the order is fixed: displayed, then revenue, then the click if one is
    // configured.
    onMainThreadAfter(0.0, [this, format, adUnit, clicked = behaviour.clicked] {
        recorder_->record("displayed", what(format, adUnit));
        internal::callIfSet(slot(format).callbacks.displayed, adUnit, infoOf(format, adUnit));
        payFor(format, adUnit);
        if (clicked) {
            recorder_->record("clicked", what(format, adUnit));
            internal::callIfSet(slot(format).callbacks.clicked, adUnit, infoOf(format, adUnit));
        }
    });
    // The close button and this timer may both ask to dismiss the card. If card 7 is closed by its
    // button, `shown` is no longer 7 when the timer fires, and dismiss() returns without a second
    // `hidden`.
    onMainThreadAfter(behaviour.displaySeconds, [this, format, card] { dismiss(format, card); });
}

void LocalAdMediation::dismiss(Format format, std::uint64_t card) {
    Slot& state = slot(format);
    // 0 marks a slot with no open card, so it is ruled out first; otherwise a request for card 0
    // would match an empty slot.
    if (card == 0 || state.shown != card)
        return; // closed already, by its button or its time
    // Cleared before the callbacks, so a handler that shows another ad does not have its new card
    // number wiped afterwards. The reward is given before `hidden`.
    state.shown = 0;
    overlay_.close(card);
    if (format == Format::Rewarded && behaviourOf(format).rewardEarned) {
        recorder_->record("rewardReceived", what(format, state.adUnit));
        internal::callIfSet(state.callbacks.rewardReceived, state.adUnit, Reward{"reward", 1},
                            infoOf(format, state.adUnit));
    }
    recorder_->record("hidden", what(format, state.adUnit));
    internal::callIfSet(state.callbacks.hidden, state.adUnit, infoOf(format, state.adUnit));
}

void LocalAdMediation::payFor(Format format, const std::string& adUnit) {
    // One AdInfo feeds both the record and the callback, so they carry the same network and
    // revenue.
    const AdInfo info = infoOf(format, adUnit);
    nlohmann::json recorded = what(format, adUnit);
    recorded["network"] = info.network;
    recorded["revenue"] = info.revenue;
    recorder_->record("revenuePaid", std::move(recorded));
    internal::callIfSet(slot(format).callbacks.revenuePaid, adUnit, info);
}

void LocalAdMediation::createBanner(std::string_view adUnit, BannerPosition) {
    recorder_->record("createBanner", {{"adUnit", adUnit}, {"position", "BottomCenter"}});
    Slot& banner = slot(Format::Banner);
    // The banner starts over: an open card is closed, and showBanner() does nothing until a load
    // succeeds.
    banner.ready = false;
    if (banner.visible) {
        banner.visible = false;
        overlay_.close(banner.shown);
        banner.shown = 0;
    }
    startLoad(Format::Banner, adUnit);
}

void LocalAdMediation::setBannerExtraParameter(std::string_view adUnit, std::string_view name,
                                               std::string_view value) {
    recorder_->record("setBannerExtraParameter", {{"adUnit", adUnit}, {"name", name}, {"value", value}});
}

void LocalAdMediation::setBannerBackgroundColour(std::string_view adUnit, Colour colour) {
    recorder_->record(
        "setBannerBackgroundColour",
        {{"adUnit", adUnit}, {"colour", {colour.red, colour.green, colour.blue, colour.alpha}}});
}

void LocalAdMediation::showBanner(std::string_view adUnit) {
    recorder_->record("showBanner", {{"adUnit", adUnit}});
    Slot& banner = slot(Format::Banner);
    // A request made before the banner is ready is dropped, not remembered, and a repeated one
    // opens no second card. Unlike show(), this leaves `ready` set, so a hidden banner can return
    // without a new load; each opening pays once.
    if (!banner.ready || banner.visible)
        return;
    banner.visible = true;
    banner.shown = overlay_.open(ServiceOverlay::Kind::Banner, "Banner");
    onMainThreadAfter(0.0, [this, unit = std::string(adUnit)] { payFor(Format::Banner, unit); });
}

void LocalAdMediation::hideBanner(std::string_view adUnit) {
    recorder_->record("hideBanner", {{"adUnit", adUnit}});
    Slot& banner = slot(Format::Banner);
    // Without a visible banner there is no card to close, so only the record is made.
    if (!banner.visible)
        return;
    banner.visible = false;
    overlay_.close(banner.shown);
    banner.shown = 0;
}

void LocalAdMediation::showDebugger() {
    // Opens no screen; the call just leaves a record.
    recorder_->record("showDebugger");
}

} // namespace engine::services
