/*
 * Plays a scripted ad network: a load takes the next attempt number, asks the behaviour for a
 * result code and, after its latency, hands back an ad or an error. Showing a full-screen ad or a
 * banner opens a card on the shared overlay, and answers_ then runs the step that reports its
 * events and payment. Ads and banners use the network's recorder, overlay and scheduler by
 * reference, so the network has to outlive them. Each guards its state with its own lock, while
 * the network's mutex_ guards the load counters. Handlers are copied under a lock and called after
 * its release.
 */
#include "engine/services/LocalSecondAdNetwork.h"
#include "engine/services/internal/CallIfSet.h"
#include "engine/services/internal/CallRecorder.h"

#include <algorithm>
#include <cmath>

namespace engine::services {
namespace {

constexpr int networkNoFillCode = 3;
constexpr int alreadyShownCode = 1;

// Millionths beyond this do not fit the value's 64-bit integer; a settings file may ask for more.
constexpr double largestMicros = 9e18;

SecondAdNetwork::AdValue paidValue(const AdFormatBehaviour& behaviour) {
    // A revenue of 0.0125 becomes 12500 millionths. The clamp has to come before llround, whose
    // result is unspecified for a value outside its range.
    const double micros = std::clamp(behaviour.revenue * 1e6, -largestMicros, largestMicros);
    return {SecondAdNetwork::AdValue::Precision::Precise, std::llround(micros), "USD"};
}

} // namespace

// A loaded full-screen ad. The game calls it on the main thread; its events come from the worker,
// so its state sits behind a lock and events are called outside it. It lives no longer than its
// network (the game's services outlive every scene object that holds an ad).
class LocalSecondAdNetwork::LocalAd final : public FullScreenAd,
                                            public std::enable_shared_from_this<LocalAd> {
public:
    LocalAd(LocalSecondAdNetwork& network, std::string format, const AdFormatBehaviour& behaviour,
            std::string adUnit)
        : network_(network), format_(std::move(format)), behaviour_(behaviour), adUnit_(std::move(adUnit)) {}

    // An ad scripted to fail its display still answers true here; the failure comes out only when
    // show() is called.
    bool canShowAd() const override {
        std::lock_guard lock(mutex_);
        return !shown_ && !destroyed_;
    }
    std::string responseInfo() const override {
        return "{\"network\":\"" + behaviour_.network + "\",\"format\":\"" + format_ + "\"}";
    }
    void setEvents(FullScreenEvents events) override {
        std::lock_guard lock(mutex_);
        events_ = std::move(events);
    }
    void show(std::function<void(const Reward&)> earned) override;
    // Dropping the handlers silences events not yet begun. A card on screen stays until its time
    // or its button closes it, and the earned callback, held apart from events_, can still run
    // then.
    void destroy() override {
        network_.recorder_->record("destroy", {{"format", format_}});
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        events_ = {};
    }

private:
    // Returns a copy so that handlers run without mutex_ held. A handler that calls destroy() or
    // setEvents() would otherwise lock the same mutex twice on one thread.
    FullScreenEvents events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void note(std::string_view call) { network_.recorder_->record(call, {{"format", format_}}); }
    void close(std::function<void(const Reward&)> earned);

    LocalSecondAdNetwork& network_;
    const std::string format_;
    const AdFormatBehaviour behaviour_;
    const std::string adUnit_;
    mutable std::mutex mutex_;
    FullScreenEvents events_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::uint64_t card_ = 0; // the card on screen, 0 once it has closed
};

// Uses the ad up: after the first call, successful or not, canShowAd() is false and a further
// show() ends in the failed event.
void LocalSecondAdNetwork::LocalAd::show(std::function<void(const Reward&)> earned) {
    network_.recorder_->record("show", {{"format", format_}, {"adUnit", adUnit_}});
    bool showable = false;
    {
        std::lock_guard lock(mutex_);
        // Worked out before shown_ is set and under the same lock, so of two calls at once only
        // one can go on to open a card.
        showable = !shown_ && !destroyed_ && !behaviour_.displayFails;
        shown_ = true;
    }
    internal::AnswerScheduler& worker = network_.answers_;
    if (!showable) {
        // self keeps the ad alive until the answer runs, even if the game lets go of it at once. A
        // delay of 0 still goes through the scheduler, so the failed handler is not called from
        // inside show().
        worker.after(0.0, [this, self = shared_from_this()] {
            note("showFailed");
            internal::callIfSet(events().failed, AdError{alreadyShownCode, "The ad could not be shown"});
        });
        return;
    }
    // The close button only queues close(), so a close by button and a close by time both run from
    // the scheduler, and the game's handlers are not called from within the overlay's own call.
    const std::uint64_t card = network_.overlay_.open(
        ServiceOverlay::Kind::FullScreen, format_, [this, self = shared_from_this(), earned] {
            network_.answers_.after(0.0, [this, self, earned] { close(earned); });
        });
    {
        std::lock_guard lock(mutex_);
        card_ = card;
    }
    worker.after(0.0, [this, self = shared_from_this()] {
        // Copied once, so opened, impression, paid and clicked all go to the same set of handlers
        // even if one of them replaces the events or destroys the ad. close() takes a fresh copy
        // later.
        const FullScreenEvents handlers = events();
        note("opened");
        internal::callIfSet(handlers.opened);
        note("impression");
        internal::callIfSet(handlers.impression);
        const AdValue value = paidValue(behaviour_);
        network_.recorder_->record("paid", {{"format", format_}, {"valueMicros", value.valueMicros}});
        internal::callIfSet(handlers.paid, value);
        if (behaviour_.clicked) {
            note("clicked");
            internal::callIfSet(handlers.clicked);
        }
    });
    // This stays queued after a close by the button; when it runs it finds card_ at 0 and does
    // nothing.
    worker.after(behaviour_.displaySeconds, [this, self = shared_from_this(), earned] { close(earned); });
}

void LocalSecondAdNetwork::LocalAd::close(std::function<void(const Reward&)> earned) {
    std::uint64_t card = 0;
    {
        std::lock_guard lock(mutex_);
        // Reading and clearing card_ in one locked step lets only the first of the two closings
        // get the card, so the reward and the closed event come once.
        card = std::exchange(card_, 0);
    }
    if (card == 0)
        return; // closed already, by its button or its time
    network_.overlay_.close(card);
    // The reward is given before the closed event, so a closed handler can already know whether it
    // was earned. Without an earned callback the reward is not recorded either.
    if (earned && behaviour_.rewardEarned) {
        note("rewardEarned");
        earned(Reward{"reward", 1.0});
    }
    note("closed");
    internal::callIfSet(events().closed);
}

// The medium-rectangle banner view; locked like LocalAd.
class LocalSecondAdNetwork::LocalBanner final : public BannerView,
                                                public std::enable_shared_from_this<LocalBanner> {
public:
    LocalBanner(LocalSecondAdNetwork& network, std::string adUnit)
        : network_(network), adUnit_(std::move(adUnit)) {}

    void setEvents(BannerEvents events) override {
        std::lock_guard lock(mutex_);
        events_ = std::move(events);
    }
    void load(const AdRequest&) override;
    void show() override;
    void hide() override {
        note("bannerHide");
        hideCard();
    }
    void destroy() override {
        note("bannerDestroy");
        // Must come before the lock below: hideCard() locks mutex_ itself, and a std::mutex may
        // not be locked twice by one thread.
        hideCard();
        std::lock_guard lock(mutex_);
        destroyed_ = true;
        events_ = {};
    }

private:
    // Refers into the network's const behaviour_, so it needs no lock but is valid only while the
    // network lives.
    const AdFormatBehaviour& behaviour() const { return network_.behaviour_.mediumRectangle; }
    BannerEvents events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    void note(std::string_view call) { network_.recorder_->record(call, {{"adUnit", adUnit_}}); }
    // Takes the card out under the lock and closes it after, so hiding twice closes it once.
    // Clearing card_ also calls off a payment still waiting from show(), which checks that its
    // card is current.
    void hideCard() {
        std::uint64_t card = 0;
        {
            std::lock_guard lock(mutex_);
            card = std::exchange(card_, 0);
        }
        if (card != 0)
            network_.overlay_.close(card);
    }

    LocalSecondAdNetwork& network_;
    const std::string adUnit_;
    mutable std::mutex mutex_;
    BannerEvents events_;
    bool loaded_ = false;
    bool destroyed_ = false;
    std::uint64_t card_ = 0;
};

void LocalSecondAdNetwork::LocalBanner::load(const AdRequest&) {
    note("bannerLoad");
    int attempt = 0;
    {
        // This is the network's lock, not the view's, because the count is shared by all banners.
        // A new view goes on with the script: if an earlier one loaded once, its first load is
        // attempt 1.
        std::lock_guard lock(network_.mutex_);
        attempt = network_.bannerLoads_++;
    }
    network_.answers_.after(behaviour().loadLatencyMs / 1000.0, [this, self = shared_from_this(), attempt] {
        const int code = behaviour().loadOutcome(attempt, networkNoFillCode);
        network_.recorder_->record(
            "loadResult",
            {{"format", "MEDIUM_RECTANGLE"}, {"adUnit", adUnit_}, {"loaded", code == 0}, {"code", code}});
        {
            std::lock_guard lock(mutex_);
            // A later load that fails sets this back to false, and an appearance still waiting for
            // its payment then earns nothing.
            loaded_ = code == 0;
        }
        if (code == 0)
            internal::callIfSet(events().loaded);
        else
            internal::callIfSet(events().loadFailed, AdError{code, "No fill"});
    });
}

// Shown before it has loaded, the view appears once the load ends, as a real view would.
void LocalSecondAdNetwork::LocalBanner::show() {
    note("bannerShow");
    {
        std::lock_guard lock(mutex_);
        // A view already on screen keeps its card, so repeated calls neither open a second one nor
        // earn a second payment.
        if (card_ != 0 || destroyed_)
            return;
    }
    const std::uint64_t card =
        network_.overlay_.open(ServiceOverlay::Kind::MediumRectangle, "Medium rectangle");
    {
        std::lock_guard lock(mutex_);
        card_ = card;
    }
    // The payment is checked one load latency after show(), which gives a load begun earlier time
    // to end. With 500 ms, load() at 0 s and show() at 0.1 s, loaded_ is set at 0.5 s and checked
    // at 0.6 s.
    network_.answers_.after(behaviour().loadLatencyMs / 1000.0, [this, self = shared_from_this(), card] {
        bool paying = false;
        {
            std::lock_guard lock(mutex_);
            // Hidden and shown again within the latency, the view holds another card, so the first
            // check fails and only the second appearance pays. This relies on the overlay giving
            // each card a different number.
            paying = loaded_ && card_ == card; // still the appearance that scheduled this
        }
        if (!paying)
            return;
        const BannerEvents handlers = events();
        note("impression");
        internal::callIfSet(handlers.impression);
        const AdValue value = paidValue(behaviour());
        network_.recorder_->record("paid",
                                   {{"format", "MEDIUM_RECTANGLE"}, {"valueMicros", value.valueMicros}});
        internal::callIfSet(handlers.paid, value);
    });
}

LocalSecondAdNetwork::LocalSecondAdNetwork(AdBehaviour::SecondNetwork behaviour, ServiceOverlay& overlay,
                                           const std::filesystem::path& dataDir, ServiceClock clock,
                                           const MainThreadQueue& mainThread, BackgroundWork work,
                                           RecordLimits limits)
    : behaviour_(std::move(behaviour)), overlay_(overlay),
      recorder_(
          std::make_unique<internal::CallRecorder>("second_network", dataDir, clock, mainThread, limits)),
      answers_(clock, work) {}

LocalSecondAdNetwork::~LocalSecondAdNetwork() = default;

// Loads do not wait for this: one asked for before the network reports itself initialized is
// answered after its own latency.
void LocalSecondAdNetwork::initialize(std::function<void()> done) {
    recorder_->record("initialize");
    answers_.after(behaviour_.initLatencyMs / 1000.0, [this, done = std::move(done)] {
        recorder_->record("initialized");
        internal::callIfSet(done);
    });
}

void LocalSecondAdNetwork::loadRewardedInterstitial(std::string_view adUnit, const AdRequest&,
                                                    LoadCallback loaded) {
    load("loadRewardedInterstitial", behaviour_.rewardedInterstitial.format, behaviour_.rewardedInterstitial,
         adUnit, std::move(loaded), rewardedLoads_);
}

void LocalSecondAdNetwork::loadAppOpen(std::string_view adUnit, const AdRequest&, LoadCallback loaded) {
    load("loadAppOpen", behaviour_.appOpen.format, behaviour_.appOpen, adUnit, std::move(loaded),
         appOpenLoads_);
}

// Shared by both full-screen formats, each with its own counter. The behaviour must be a part of
// behaviour_, because the queued answer keeps a reference to it; a temporary would dangle by then.
// The counter is used only during the call.
void LocalSecondAdNetwork::load(std::string_view call, std::string_view format,
                                const AdFormatBehaviour& behaviour, std::string_view adUnit,
                                LoadCallback loaded, int& loads) {
    recorder_->record(call, {{"adUnit", adUnit}});
    int attempt = 0;
    {
        std::lock_guard lock(mutex_);
        // Counted at the call and not at the answer, so overlapping loads get different attempts;
        // the first is attempt 0.
        attempt = loads++;
    }
    // The format and ad unit arrive as views whose text may be gone after the call, so the lambda
    // keeps strings of its own.
    answers_.after(behaviour.loadLatencyMs / 1000.0, [this, format = std::string(format), &behaviour,
                                                      unit = std::string(adUnit), loaded = std::move(loaded),
                                                      attempt] {
        const int code = behaviour.loadOutcome(attempt, networkNoFillCode);
        recorder_->record("loadResult",
                          {{"format", format}, {"adUnit", unit}, {"loaded", code == 0}, {"code", code}});
        // The callback gets either an ad or an error, never both. It must hold a function, since
        // calling an empty one throws std::bad_function_call.
        if (code != 0)
            loaded(nullptr, AdError{code, code == networkNoFillCode ? "No fill" : "Load failed"});
        else
            loaded(std::make_shared<LocalAd>(*this, format, behaviour, unit), std::nullopt);
    });
}

std::shared_ptr<SecondAdNetwork::BannerView>
LocalSecondAdNetwork::createBannerView(std::string_view adUnit, BannerSize, BannerPosition) {
    recorder_->record("createBannerView",
                      {{"adUnit", adUnit}, {"size", "MediumRectangle"}, {"position", "Center"}});
    // The view has to be owned by a shared_ptr: load() and show() call shared_from_this(), which
    // throws std::bad_weak_ptr without one.
    return std::make_shared<LocalBanner>(*this, std::string(adUnit));
}

} // namespace engine::services
