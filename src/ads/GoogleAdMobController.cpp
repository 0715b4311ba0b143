/*
 * Loads, holds and shows three kinds of AdMob ads and turns their events into logs, analytics
 * reports and follow-up loads. Initialising the network starts the two full-screen loads; a
 * successful load stores the ad and attaches its handlers, and closing it or failing to show it
 * starts the next load. An earned reward travels through giveReward and the frame tick to
 * RewardAction. Showing a full-screen ad raises AdsManager_Max::isInterstialAdPresent, which
 * onPause reads so that coming back from an ad does not open another. The medium rectangle is
 * created only when first asked for.
 */
#include "ads/GoogleAdMobController.h"

#include "ads/AdsManager_Max.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/ServiceDirectory.h"
#include "game_core/GlobalConstant.h"

#include <utility>

namespace game {
namespace {

using engine::Log;

void reportAdMobAd(std::string_view adType, std::string_view action, std::string_view placement) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
        analytics->SendAdEvent("Admob", adType, action, placement);
}

// Passes the raw micros on as a double: with one million micros to a currency unit, a paid event
// of 2500 micros goes out as 2500.0, not 0.0025.
void reportRevenue(const engine::services::SecondAdNetwork::AdValue& value, AdFormat format,
                   const std::string& adUnit) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
        analytics->AdjustRevReport_Admob(static_cast<double>(value.valueMicros), format, adUnit);
}

} // namespace

// The caller spells out the callback's argument types and Work is deduced. The queue pointer and
// the Ref are taken when the handler is built, on the caller's thread. The posted task copies its
// arguments, even one passed by reference such as the Reward, because the network's call may have
// returned before the task runs. The Ref is tested inside the task, since the controller can go
// away between the post and the run.
template <class... Args, class Work>
std::function<void(Args...)> GoogleAdMobController::onMainThread(Work work) {
    return
        [queue = &world().mainThread(), self = engine::Ref<GoogleAdMobController>(this), work](Args... args) {
            queue->post([self, work, args...] {
                if (self.get())
                    work(args...);
            });
        };
}

GoogleAdMobController::Network& GoogleAdMobController::network() const {
    return world().services().secondAdNetwork();
}

// ---- start-up, pause and resume -----------------------------------------------------------

void GoogleAdMobController::onCreated() {
    if (!Instance)
        Instance = this;
    world().keepAcrossSceneLoads(object());
    const auto& units = world().services().settings().secondNetwork;
    rewardInterstitialAdUnitId = units.rewardedInterstitialAdUnit;
    appOpenAdUnitId = units.appOpenAdUnit;
    rectbannerID = units.mediumRectangleAdUnit;
}

void GoogleAdMobController::onFirstFrame() {
    // Both loads sit in the callback so that neither request goes out before the network reports
    // back from its initialisation.
    network().initialize(onMainThread<>([this] {
        RequestAndLoadRewardedInterstitialAd();
        RequestAndLoadAppOpenAd();
    }));
}

void GoogleAdMobController::onFrameTick() {
    // The exchange clears the flag as it reads it, so one earned reward schedules one delivery and
    // later ticks do nothing. The name must match the one given in registerType.
    if (std::exchange(giveReward, false))
        invoke("GiveRewardAftertime", 0.1f);
}

// Every component hears a resume when it is created, so the first one of a run finds the flag's
// initial true and only clears it.
void GoogleAdMobController::onPause(bool paused) {
    Log::info(std::string("paused:") + (paused ? "True" : "False"));
    AnalyticsManager::SentNewDesignEvent("game_exit");
    if (paused)
        return;
    // Closing a full-screen ad can itself bring a resume, so the flag uses one up: after a
    // rewarded interstitial the first resume clears it and returns, and the next resume, with no
    // ad in between, goes on to the app-open ad.
    if (AdsManager_Max::isInterstialAdPresent) {
        AdsManager_Max::isInterstialAdPresent = false;
        return;
    }
    Log::info("AppOpenAd show on pause:");
    ShowAppOpenAd();
}

// ---- rewarded interstitial ----------------------------------------------------------------

void GoogleAdMobController::RequestAndLoadRewardedInterstitialAd() {
    Log::info("Requesting Rewarded Interstitial ad.");
    // The unit is copied into the callback so that revenue is later reported under the unit this
    // ad was requested with.
    network().loadRewardedInterstitial(
        rewardInterstitialAdUnitId, CreateAdRequest(),
        onMainThread<std::shared_ptr<Network::FullScreenAd>, std::optional<Network::AdError>>(
            [this, unit = rewardInterstitialAdUnitId](const auto& ad, const auto& error) {
                OnRewardedInterstitialLoaded(ad, error, unit);
            }));
}

void GoogleAdMobController::OnRewardedInterstitialLoaded(const std::shared_ptr<Network::FullScreenAd>& ad,
                                                         const std::optional<Network::AdError>& error,
                                                         const std::string& adUnit) {
    if (error) {
        Log::info("Rewarded intersitial ad failed to load with error: " + error->message);
        return;
    }
    if (!ad) {
        Log::info("Rewarded intersitial ad failed to load.");
        return;
    }
    Log::info("Rewarded interstitial ad loaded.");
    rewardedInterstitialAd = ad;
    ad->setEvents(rewardedInterstitialEvents(adUnit));
}

// None of the handlers captures the ad itself, so an ad that stores them does not keep itself
// alive.
GoogleAdMobController::Network::FullScreenEvents
GoogleAdMobController::rewardedInterstitialEvents(const std::string& adUnit) {
    Network::FullScreenEvents events;
    events.opened = onMainThread<>([] { Log::info("Rewarded intersitial ad opening."); });
    events.closed = onMainThread<>([this] {
        Log::info("Rewarded intersitial ad closed.");
        RequestAndLoadRewardedInterstitialAd();
        // The placement is read when the event runs, so it is the one ShowRewardedInterstitialAd
        // stored last.
        reportAdMobAd("RewardedInt", "Closed", GlobalConstant::ad_placement_name_rwdInt);
    });
    events.impression = onMainThread<>([] { Log::info("Rewarded intersitial ad recorded an impression."); });
    events.clicked = onMainThread<>([] {
        Log::info("Rewarded intersitial ad recorded a click.");
        reportAdMobAd("RewardedInt", "Clicked", GlobalConstant::ad_placement_name_rwdInt);
    });
    events.failed = onMainThread<Network::AdError>([this](const Network::AdError& error) {
        Log::info("Rewarded intersitial ad failed to show with error: " + error.message);
        RequestAndLoadRewardedInterstitialAd();
    });
    events.paid = onMainThread<Network::AdValue>([adUnit](const Network::AdValue& value) {
        Log::info("Rewarded intersitial ad received a paid event. (currency: " + value.currencyCode +
                  ", value: " + std::to_string(value.valueMicros));
        reportRevenue(value, AdFormat::RewardedInter, adUnit);
    });
    return events;
}

bool GoogleAdMobController::IsRewardedInterLoaded() const {
    return rewardedInterstitialAd && rewardedInterstitialAd->canShowAd();
}

void GoogleAdMobController::ShowRewardedInterstitialAd(std::function<void()> reward,
                                                       std::string_view placement) {
    GlobalConstant::ad_placement_name_rwdInt = placement;
    reportAdMobAd("Rewarded_Inter", "Click", placement);
    if (rewardedInterstitialAd) {
        // Stored before the show, since the reward reaches GiveRewardAftertime only through a
        // later frame tick. A new show replaces the action of the one before.
        RewardAction = std::move(reward);
        AdsManager_Max::isInterstialAdPresent = true;
        // The network grants the reward on its own thread, maybe after this controller is gone:
        // like every other handler it reaches the controller only on the main thread, if alive.
        rewardedInterstitialAd->show(onMainThread<const Network::Reward&>(
            [this](const Network::Reward& earned) { HandleUserEarnerRewardInter(earned); }));
        world().services().namePlacement(placement);
        reportAdMobAd("Rewarded_Inter", "Show", placement);
        firebasecall::Event("Admob_RewInter_Show");
        return;
    }
    Log::info("Rewarded Interstitial ad is not ready yet.");
    RequestAndLoadRewardedInterstitialAd();
    reportAdMobAd("Rewarded_Inter", "Fail", placement);
    firebasecall::Event("Admob_RewInter_Fail");
}

// The earned amount is not used; what the player gets is whatever RewardAction does.
void GoogleAdMobController::HandleUserEarnerRewardInter(const Network::Reward&) {
    giveReward = true;
}

void GoogleAdMobController::GiveRewardAftertime() {
    if (RewardAction)
        RewardAction();
}

// ---- app-open -----------------------------------------------------------------------------

void GoogleAdMobController::RequestAndLoadAppOpenAd() {
    Log::info("Requesting App Open AD.");
    // The held ad is let go before the new request, so IsAdAvailable answers false until a load
    // succeeds.
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd = nullptr;
    }
    network().loadAppOpen(
        appOpenAdUnitId, CreateAdRequest(),
        onMainThread<std::shared_ptr<Network::FullScreenAd>, std::optional<Network::AdError>>(
            [this, unit = appOpenAdUnitId](const auto& ad, const auto& error) {
                OnAppOpenLoaded(ad, error, unit);
            }));
}

void GoogleAdMobController::OnAppOpenLoaded(const std::shared_ptr<Network::FullScreenAd>& ad,
                                            const std::optional<Network::AdError>& error,
                                            const std::string& adUnit) {
    // An ad can be missing without an error, so the message is read only when the optional holds
    // one. Nothing retries here: a later ShowAppOpenAd that finds no ad requests again.
    if (!ad || error) {
        Log::error("app open ad failed to load an ad with error : " +
                   (error ? error->message : std::string()));
        return;
    }
    Log::info("App open ad loaded with response : " + ad->responseInfo());
    appOpenAd = ad;
    ad->setEvents(appOpenEvents(adUnit));
}

GoogleAdMobController::Network::FullScreenEvents
GoogleAdMobController::appOpenEvents(const std::string& adUnit) {
    Network::FullScreenEvents events;
    events.paid = onMainThread<Network::AdValue>([adUnit](const Network::AdValue& value) {
        Log::info("App open ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
        reportRevenue(value, AdFormat::AppOpen, adUnit);
    });
    events.impression = onMainThread<>([] { Log::info("App open ad recorded an impression."); });
    events.clicked = onMainThread<>([] { Log::info("App open ad was clicked."); });
    events.opened = onMainThread<>([] { Log::info("App open ad full screen content opened."); });
    events.closed = onMainThread<>([this] {
        Log::info("App open ad full screen content closed.");
        // Undoes the HideBannerAppOpen of ShowAppOpenAd. That call leaves isBannerAdPresent alone,
        // so the flag still tells whether the banner was meant to be on screen.
        if (AdsManager_Max::isBannerAdPresent && AdsManager_Max::Instance)
            AdsManager_Max::Instance->ShowBanner();
        RequestAndLoadAppOpenAd();
    });
    events.failed = onMainThread<Network::AdError>([this](const Network::AdError& error) {
        Log::error("App open ad failed to open full screen content with error : " + error.message);
        RequestAndLoadAppOpenAd();
    });
    return events;
}

bool GoogleAdMobController::IsAdAvailable() const {
    return appOpenAd && appOpenAd->canShowAd();
}

void GoogleAdMobController::ShowAppOpenAd() {
    if (!IsAdAvailable()) {
        Log::error("App open ad is not ready yet.");
        RequestAndLoadAppOpenAd();
        return;
    }
    Log::info("Showing app open ad.");
    // Raised before the show so that the resume that follows this ad is taken by onPause and does
    // not open a second one.
    AdsManager_Max::isInterstialAdPresent = true;
    if (AdsManager_Max::isBannerAdPresent && AdsManager_Max::Instance)
        AdsManager_Max::Instance->HideBannerAppOpen();
    appOpenAd->show();
    world().services().namePlacement("AppOpen");
}

// ---- medium rectangle ---------------------------------------------------------------------

void GoogleAdMobController::RequestRectBannerAd() {
    // The old view is destroyed before its pointer is replaced, so the new rectangle does not come
    // on top of it.
    if (rectbannerView)
        rectbannerView->destroy();
    rectbannerView = network().createBannerView(rectbannerID, Network::BannerSize::MediumRectangle,
                                                Network::BannerPosition::Center);
    Network::BannerEvents events;
    // The empty handlers touch nothing, so they can run on the network's thread; only the paid one
    // goes through onMainThread, because it reports to analytics.
    events.loaded = [] {};
    events.loadFailed = [](const Network::AdError&) {};
    events.impression = [] {};
    events.clicked = [] {};
    events.opened = [] {};
    events.closed = [] {};
    events.paid = onMainThread<Network::AdValue>(
        [unit = rectbannerID](const Network::AdValue& value) { reportRevenue(value, AdFormat::MREC, unit); });
    // Handlers go on before the load so that no event of that load is missed.
    rectbannerView->setEvents(std::move(events));
    rectbannerView->load(CreateAdRequest());
}

void GoogleAdMobController::ShowRectBanner() {
    // Only a null pointer leads to a request; a view hidden by hideRectBanner is still held and is
    // shown again without a new load.
    if (!rectbannerView)
        RequestRectBannerAd();
    rectbannerView->show();
}

void GoogleAdMobController::hideRectBanner() {
    if (rectbannerView)
        rectbannerView->hide();
}

void GoogleAdMobController::DestroyRectBannerAd() {
    if (rectbannerView)
        rectbannerView->destroy();
}

// onCreated fills Instance only when it is empty, so clearing it lets the first controller created
// afterwards become the singleton.
void GoogleAdMobController::resetStatics() {
    Instance = nullptr;
}

// Methods are entered under string names, which calls such as the invoke in onFrameTick use;
// renaming one here means changing those strings too.
void GoogleAdMobController::registerType() {
    engine::TypeRegistry::instance()
        .add<GoogleAdMobController>("GoogleAdMobController")
        .processReset(&GoogleAdMobController::resetStatics)
        .method("GiveRewardAftertime", &GoogleAdMobController::GiveRewardAftertime)
        .method("RequestAndLoadRewardedInterstitialAd",
                &GoogleAdMobController::RequestAndLoadRewardedInterstitialAd)
        .method("RequestAndLoadAppOpenAd", &GoogleAdMobController::RequestAndLoadAppOpenAd)
        .method("ShowAppOpenAd", &GoogleAdMobController::ShowAppOpenAd)
        .method("ShowRectBanner", &GoogleAdMobController::ShowRectBanner)
        .method("hideRectBanner", &GoogleAdMobController::hideRectBanner)
        .method("DestroyRectBannerAd", &GoogleAdMobController::DestroyRectBannerAd);
}

} // namespace game
