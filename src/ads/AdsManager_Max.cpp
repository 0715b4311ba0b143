/*
 * Runs interstitial, rewarded, banner and app-open ads through the world's mediation service.
 * Creation copies the ad units from the settings, the first frame starts the service, and its
 * initialized callback gives each format its callbacks and first load. From then on events drive
 * the work: a failed interstitial or rewarded load is retried after a growing delay, and closing a
 * full-screen ad loads the next. A reward travels from the service's event through a flag to the
 * frame tick, which runs the stored action a moment later. Static flags record which ads have been
 * shown, and the placement names are kept in globals for the events that follow.
 */
#include "ads/AdsManager_Max.h"

#include "ads/GoogleAdMobController.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/firebasecall.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"
#include "engine/services/DeploymentSettings.h"
#include "engine/services/ServiceDirectory.h"
#include "game_core/GlobalConstant.h"
#include "game_core/LevelFlow.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// 2, 4, 8, 16, 32, 64, then 64 seconds for every further consecutive failure.
float retryDelay(int attempt) {
    // Callers raise their counter first, so the first failure passes 1 and waits 2 seconds. The
    // cap makes attempt 9 wait as long as attempt 6.
    return static_cast<float>(std::pow(2.0, std::min(6, attempt)));
}

// Without an analytics manager the report is dropped silently.
void reportAd(std::string_view adType, std::string_view action, std::string_view placement) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
        analytics->SendAdEvent("Max", adType, action, placement);
}

} // namespace

// Turns a member function into a service callback. The callback holds a Ref, not a bare `this`,
// and asks it on each call, so an event that finds no manager is ignored. The argument types come
// from the method, so its signature must fit the callback it is assigned to.
template <class... Args>
std::function<void(const Args&...)> AdsManager_Max::handler(void (AdsManager_Max::*method)(const Args&...)) {
    return [self = engine::Ref<AdsManager_Max>(this), method](const Args&... args) {
        if (AdsManager_Max* manager = self.get())
            (manager->*method)(args...);
    };
}

engine::services::AdMediation& AdsManager_Max::mediation() const {
    return world().services().adMediation();
}

// ---- start-up -----------------------------------------------------------------------------

void AdsManager_Max::onCreated() {
    world().time().setTimeScale(1.0f);
    // Set only while empty, so a later manager does not take the place of the first.
    if (!Instance)
        Instance = this;
    world().keepAcrossSceneLoads(object());
    world().setScreenNeverSleeps(true);
    const auto& units = world().services().settings().mediation;
    InterstitialAdUnitId = units.interstitialAdUnit;
    RewardedAdUnitId = units.rewardedAdUnit;
    // The banner unit is also a registered field, so an empty setting leaves the field's value
    // standing. The other three units are overwritten even by an empty setting.
    if (!units.bannerAdUnit.empty())
        BannerAdUnitId = units.bannerAdUnit;
    AppOpenAdUnitId = units.appOpenAdUnit;
}

void AdsManager_Max::onFirstFrame() {
    // Set before initialize, so that the answer cannot arrive with no callback in place.
    mediation().setInitializedCallback([self = engine::Ref<AdsManager_Max>(this)] {
        if (AdsManager_Max* manager = self.get())
            manager->OnSdkInitialized();
    });
    mediation().initialize();
}

void AdsManager_Max::OnSdkInitialized() {
    engine::Log::info("MAX SDK Initialized");
    InitializeInterstitialAds();
    InitializeBannerAds();
    InitializeAppOpen();
    InitializeRewardedAds();
}

void AdsManager_Max::onFrameTick() {
    if (!giveReward)
        return;
    // Cleared before the call is scheduled, so one raised flag gives one reward and not one on
    // each frame. Reward events that arrive between two ticks share the flag and count once.
    giveReward = false;
    invoke("GiveRewardAftertime", 0.1f);
}

// Shared by all four formats; the ad unit tells them apart.
void AdsManager_Max::OnAdRevenuePaidEvent(const std::string& adUnit, const AdInfo& info) {
    if (AnalyticsManager* analytics = AnalyticsManager::instance.get())
        analytics->AdjustRevReport_Max(adUnit, info);
}

void AdsManager_Max::ShowDebugger() {
    mediation().showDebugger();
}

// ---- interstitial -------------------------------------------------------------------------

void AdsManager_Max::InitializeInterstitialAds() {
    // The callbacks go in before the first load, as for the other formats, so that its result is
    // not missed.
    engine::services::AdMediation::Callbacks callbacks;
    callbacks.loaded = handler(&AdsManager_Max::OnInterstitialLoadedEvent);
    callbacks.loadFailed = handler(&AdsManager_Max::OnInterstitialFailedEvent);
    callbacks.displayFailed = handler(&AdsManager_Max::OnInterstitialFailedToDisplayEvent);
    callbacks.hidden = handler(&AdsManager_Max::OnInterstitialDismissedEvent);
    callbacks.clicked = handler(&AdsManager_Max::OnInterstitialClickedEvent);
    callbacks.revenuePaid = handler(&AdsManager_Max::OnAdRevenuePaidEvent);
    callbacks.displayed = handler(&AdsManager_Max::OnInterstitialDisplayedEvent);
    mediation().setCallbacks(Format::Interstitial, std::move(callbacks));
    LoadInterstitial();
}

void AdsManager_Max::LoadInterstitial() {
    mediation().load(Format::Interstitial, InterstitialAdUnitId);
}

// Not a plain query: when nothing is ready it also starts a load, so that a later call may
// succeed.
bool AdsManager_Max::isAnyInterstitialLoaded() {
    const bool ready = mediation().isReady(Format::Interstitial, InterstitialAdUnitId);
    if (!ready)
        LoadInterstitial();
    return ready;
}

void AdsManager_Max::ShowInterstitial(std::string_view placement) {
    // Kept because the clicked and closed events do not carry the placement; their reports read it
    // back from here.
    GlobalConstant::ad_placement_name_inter = placement;
    if (mediation().isReady(Format::Interstitial, InterstitialAdUnitId)) {
        // Zeroed here and again when the ad closes, so whatever it gathers while the ad is up does
        // not count.
        LevelFlow::Interstitial_TimeCount = 0.0f;
        // Despite its name, rewarded and app-open ads set this flag too.
        isInterstialAdPresent = true;
        mediation().show(Format::Interstitial, InterstitialAdUnitId);
        world().services().namePlacement(placement);
        reportAd("Interstitial", "Show", placement);
        firebasecall::Event("Max_Inter_Show");
        return;
    }
    // Nothing is shown later on behalf of this call: the load only prepares for the next one.
    LoadInterstitial();
    reportAd("Interstitial", "Fail", placement);
    firebasecall::Event("Max_Inter_Fail");
}

void AdsManager_Max::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    engine::Log::info("Interstital ad loaded");
    interstitialRetryAttempt = 0;
}

void AdsManager_Max::OnInterstitialFailedEvent(const std::string&, const ErrorInfo&) {
    // Raised before the delay is worked out: the third failure in a row waits 2^3 = 8 seconds. A
    // successful load sets the count back to 0.
    ++interstitialRetryAttempt;
    invoke("LoadInterstitial", retryDelay(interstitialRetryAttempt));
}

void AdsManager_Max::OnInterstitialFailedToDisplayEvent(const std::string&, const ErrorInfo&, const AdInfo&) {
    // Loads again at once, without the delay, since it was the showing that failed and not the
    // load.
    LoadInterstitial();
}

void AdsManager_Max::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
    LevelFlow::Interstitial_TimeCount = 0.0f;
    LoadInterstitial();
    reportAd("Interstitial", "Closed", GlobalConstant::ad_placement_name_inter);
}

void AdsManager_Max::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {
    interstitialRetryAttempt = 0;
    reportAd("Interstitial", "Clicked", GlobalConstant::ad_placement_name_inter);
}

void AdsManager_Max::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
    engine::Log::info("InterstitialDisplayedEvent");
}

// ---- rewarded -----------------------------------------------------------------------------

void AdsManager_Max::InitializeRewardedAds() {
    engine::services::AdMediation::Callbacks callbacks;
    callbacks.loaded = handler(&AdsManager_Max::OnRewardedAdLoadedEvent);
    callbacks.loadFailed = handler(&AdsManager_Max::OnRewardedAdFailedEvent);
    callbacks.displayFailed = handler(&AdsManager_Max::OnRewardedAdFailedToDisplayEvent);
    callbacks.displayed = handler(&AdsManager_Max::OnRewardedAdDisplayedEvent);
    callbacks.clicked = handler(&AdsManager_Max::OnRewardedAdClickedEvent);
    callbacks.hidden = handler(&AdsManager_Max::OnRewardedAdDismissedEvent);
    callbacks.rewardReceived = handler(&AdsManager_Max::OnRewardedAdReceivedRewardEvent);
    callbacks.revenuePaid = handler(&AdsManager_Max::OnAdRevenuePaidEvent);
    mediation().setCallbacks(Format::Rewarded, std::move(callbacks));
    LoadRewardedAd();
}

void AdsManager_Max::LoadRewardedAd() {
    mediation().load(Format::Rewarded, RewardedAdUnitId);
}

bool AdsManager_Max::isRewardedAdLoaded() {
    const bool ready = mediation().isReady(Format::Rewarded, RewardedAdUnitId);
    if (!ready)
        LoadRewardedAd();
    return ready;
}

// Both arguments are moved into the routine, which takes them by value: it outlives this call, and
// references could dangle once it waits.
void AdsManager_Max::ShowRewardedAd(std::function<void()> reward, std::string placement) {
    startRoutine(RewardedRequest(std::move(reward), std::move(placement)));
}

engine::Routine AdsManager_Max::RewardedRequest(std::function<void()> reward, std::string placement) {
    // isShowAd means that a request may start. A second tap 0.1 seconds after the first finds it
    // false and is dropped, with no ad, report or reward; one after 0.3 seconds goes through.
    if (!isShowAd)
        co_return;
    // Only the end of this routine sets it back, so a new early exit below this line would block
    // all later requests.
    isShowAd = false;
    GlobalConstant::ad_placement_name_rwd = placement;
    reportAd("Rewarded", "Click", placement);
    if (mediation().isReady(Format::Rewarded, RewardedAdUnitId)) {
        // Stored because the reward comes later, by event. Only the ready branch does this;
        // otherwise the action is handed to the second network and the stored one stays as it was.
        RewardAction = reward;
        isInterstialAdPresent = true;
        mediation().show(Format::Rewarded, RewardedAdUnitId);
        world().services().namePlacement(placement);
        reportAd("Rewarded", "Show", placement);
        firebasecall::Event("Max_Rew_Show");
    } else {
        GoogleAdMobController* second = GoogleAdMobController::Instance.get();
        if (second && second->IsRewardedInterLoaded())
            second->ShowRewardedInterstitialAd(reward, placement);
        // Runs whether or not the second network had an ad. The "Fail" report likewise counts the
        // miss of this mediation, even when the other network's ad is shown.
        LoadRewardedAd();
        reportAd("Rewarded", "Fail", placement);
        firebasecall::Event("Max_Rew_Fail");
    }
    co_await engine::Routine::realSeconds(0.25f);
    isShowAd = true;
}

void AdsManager_Max::GiveRewardAftertime() {
    // The action may be empty, and calling an empty std::function throws. It is not cleared
    // afterwards but stays until the next rewarded ad replaces it.
    if (RewardAction)
        RewardAction();
}

void AdsManager_Max::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    engine::Log::info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void AdsManager_Max::OnRewardedAdFailedEvent(const std::string&, const ErrorInfo& error) {
    ++rewardedRetryAttempt;
    engine::Log::info("Rewarded ad failed to load with error code: " + error.message);
    // invoke goes by name, so the string must match the one given in registerType.
    invoke("LoadRewardedAd", retryDelay(rewardedRetryAttempt));
}

void AdsManager_Max::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo& error,
                                                      const AdInfo&) {
    engine::Log::info("Rewarded ad failed to display with error code: " + error.message);
    LoadRewardedAd();
}

void AdsManager_Max::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    engine::Log::info("Rewarded ad displayed");
}

void AdsManager_Max::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
    reportAd("Rewarded", "Clicked", GlobalConstant::ad_placement_name_rwd);
}

// Closing the ad gives no reward by itself; that depends on the separate reward event.
void AdsManager_Max::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
    engine::Log::info("Rewarded ad dismissed");
    LoadRewardedAd();
    reportAd("Rewarded", "Closed", GlobalConstant::ad_placement_name_rwd);
}

void AdsManager_Max::OnRewardedAdReceivedRewardEvent(const std::string&,
                                                     const engine::services::AdMediation::Reward&,
                                                     const AdInfo&) {
    // Only raises the flag. The action runs later from the frame tick's delayed call, not inside
    // the service's callback.
    giveReward = true;
}

// ---- banner -------------------------------------------------------------------------------

void AdsManager_Max::InitializeBannerAds() {
    engine::services::AdMediation::Callbacks callbacks;
    callbacks.loaded = handler(&AdsManager_Max::OnBannerAdLoadedEvent);
    callbacks.loadFailed = handler(&AdsManager_Max::OnBannerAdLoadFailedEvent);
    callbacks.revenuePaid = handler(&AdsManager_Max::OnAdRevenuePaidEvent);
    mediation().setCallbacks(Format::Banner, std::move(callbacks));
    CreateBanner();
}

void AdsManager_Max::CreateBanner() {
    // The banner is created first, as the two settings below are made on its unit. The last colour
    // value, an alpha of 0, makes the background transparent.
    mediation().createBanner(BannerAdUnitId, engine::services::AdMediation::BannerPosition::BottomCenter);
    mediation().setBannerExtraParameter(BannerAdUnitId, "adaptive_banner", "true");
    mediation().setBannerBackgroundColour(BannerAdUnitId, {1.0f, 1.0f, 1.0f, 0.0f});
}

void AdsManager_Max::ShowBanner() {
    // Records that the banner is wanted, which an app-open ad checks before hiding it and again
    // after closing.
    isBannerAdPresent = true;
    mediation().showBanner(BannerAdUnitId);
}

void AdsManager_Max::HideBanner() {
    mediation().hideBanner(BannerAdUnitId);
    isBannerAdPresent = false;
}

// Unlike HideBanner, leaves isBannerAdPresent true, so that OnAppOpenDismissedEvent knows to bring
// the banner back.
void AdsManager_Max::HideBannerAppOpen() {
    mediation().hideBanner(BannerAdUnitId);
}

void AdsManager_Max::ShowLogs(std::string_view text) {
    engine::Log::info("Logs : " + std::string(text));
}

void AdsManager_Max::OnBannerAdLoadedEvent(const std::string&, const AdInfo&) {
    ShowLogs("Banner Loaded");
    // The banner appears as soon as it has loaded, without a separate request.
    ShowBanner();
}

void AdsManager_Max::OnBannerAdLoadFailedEvent(const std::string&, const ErrorInfo&) {
    ShowLogs("Banner Loaded Failed");
    CreateBanner();
}

// ---- app-open -----------------------------------------------------------------------------

void AdsManager_Max::InitializeAppOpen() {
    // No loadFailed callback is set, so a failed load is not retried on a timer; the next
    // ShowAdIfReady that finds no ad loads again.
    engine::services::AdMediation::Callbacks callbacks;
    callbacks.revenuePaid = handler(&AdsManager_Max::OnAdRevenuePaidEvent);
    callbacks.hidden = handler(&AdsManager_Max::OnAppOpenDismissedEvent);
    mediation().setCallbacks(Format::AppOpen, std::move(callbacks));
    LoadAppOpen();
}

void AdsManager_Max::LoadAppOpen() {
    mediation().load(Format::AppOpen, AppOpenAdUnitId);
}

void AdsManager_Max::ShowAdIfReady() {
    if (mediation().isReady(Format::AppOpen, AppOpenAdUnitId)) {
        isInterstialAdPresent = true;
        // Takes the banner away before the full-screen ad comes up. One that was already hidden
        // stays hidden afterwards.
        if (isBannerAdPresent)
            HideBannerAppOpen();
        mediation().show(Format::AppOpen, AppOpenAdUnitId);
        world().services().namePlacement("appopen");
        reportAd("AppOpen", "Show", "appopen");
        firebasecall::Event("Max_AppOpen_Show");
        return;
    }
    ShowLogs("AppOpen Not Ready");
    LoadAppOpen();
    reportAd("AppOpen", "Fail", "appopen");
    firebasecall::Event("Max_AppOpen_Fail");
}

void AdsManager_Max::OnAppOpenDismissedEvent(const std::string&, const AdInfo&) {
    if (isBannerAdPresent)
        ShowBanner();
    LoadAppOpen();
    reportAd("AppOpen", "Closed", "AppOpen");
}

// Statics outlive any single world, so they are put back here for a fresh start; registerType
// hands this to the registry as the process reset.
void AdsManager_Max::resetStatics() {
    Instance = nullptr;
    isInterstialAdPresent = true;
    isBannerAdPresent = false;
}

// LoadInterstitial, LoadRewardedAd and GiveRewardAftertime are the names this class passes to
// invoke, so a change to one of them must be made in both places.
void AdsManager_Max::registerType() {
    engine::TypeRegistry::instance()
        .add<AdsManager_Max>("AdsManager_Max")
        .processReset(&AdsManager_Max::resetStatics)
        .ENGINE_FIELD(BannerAdUnitId)
        .method("LoadInterstitial", &AdsManager_Max::LoadInterstitial)
        .method("LoadRewardedAd", &AdsManager_Max::LoadRewardedAd)
        .method("GiveRewardAftertime", &AdsManager_Max::GiveRewardAftertime)
        .method("ShowBanner", &AdsManager_Max::ShowBanner)
        .method("HideBanner", &AdsManager_Max::HideBanner)
        .method("ShowAdIfReady", &AdsManager_Max::ShowAdIfReady)
        .method("ShowDebugger", &AdsManager_Max::ShowDebugger);
}

} // namespace game
