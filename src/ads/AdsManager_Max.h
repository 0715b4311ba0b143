#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/services/AdMediation.h"

#include <functional>
#include <string>
#include <string_view>

namespace game {

// The ad manager: starts the ad mediation service and, once it has initialised, sets up its four
// formats: the interstitial asked for at level ends, the rewarded ad, the bottom banner and the
// app-open ad. It reports every request and every paid impression. One manager lives per run; it
// survives scene loads. The mediation service calls it back on the main thread.
class AdsManager_Max : public engine::Component {
public:
    using Format = engine::services::AdMediation::Format;
    using AdInfo = engine::services::AdMediation::AdInfo;
    using ErrorInfo = engine::services::AdMediation::ErrorInfo;

    // The ad units come from the deployment settings when the manager is created.
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
    std::string AppOpenAdUnitId;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    bool isShowAd = true;
    // True at creation: the first frame tick schedules one delivery, which finds no action.
    bool giveReward = true;
    std::function<void()> RewardAction;

    static inline engine::Ref<AdsManager_Max> Instance;
    /// A full-screen ad was shown since the app last came back to the foreground.
    static inline bool isInterstialAdPresent = true;
    /// The banner is meant to be on screen.
    static inline bool isBannerAdPresent = false;

    void onCreated() override;
    void onFirstFrame() override;
    void onFrameTick() override;
    /// Puts the singleton and the ad flags back as the program starts.
    static void resetStatics();

    // Interstitial.
    /// Whether an interstitial is ready; starts a load when not.
    bool isAnyInterstitialLoaded();
    /// Shows an interstitial for `placement` if one is ready, else starts a load; reports either.
    void ShowInterstitial(std::string_view placement);
    void LoadInterstitial();

    // Rewarded.
    /// Whether a rewarded ad is ready; starts a load when not.
    bool isRewardedAdLoaded();
    /// Starts the rewarded request for `reward` at `placement` and returns at once.
    void ShowRewardedAd(std::function<void()> reward, std::string placement);
    void LoadRewardedAd();
    /// Runs the reward action of the latest shown rewarded ad, if any.
    void GiveRewardAftertime();

    // Banner and app-open.
    void InitializeBannerAds();
    void ShowBanner();
    void HideBanner();
    /// Hides the banner around an app-open ad, leaving isBannerAdPresent as it was.
    void HideBannerAppOpen();
    void ShowLogs(std::string_view text);
    void InitializeAppOpen();
    void LoadAppOpen();
    /// Shows the mediation app-open ad if one is ready; no caller in the game's code.
    void ShowAdIfReady();
    void OnAppOpenDismissedEvent(const std::string& adUnit, const AdInfo& info);

    /// Opens the mediation service's debugging screen.
    void ShowDebugger();

    static void registerType();

private:
    engine::services::AdMediation& mediation() const;
    void OnSdkInitialized();
    void OnAdRevenuePaidEvent(const std::string& adUnit, const AdInfo& info);

    void InitializeInterstitialAds();
    void OnInterstitialLoadedEvent(const std::string& adUnit, const AdInfo& info);
    void OnInterstitialFailedEvent(const std::string& adUnit, const ErrorInfo& error);
    void OnInterstitialFailedToDisplayEvent(const std::string& adUnit, const ErrorInfo& error,
                                            const AdInfo& info);
    void OnInterstitialDismissedEvent(const std::string& adUnit, const AdInfo& info);
    void OnInterstitialClickedEvent(const std::string& adUnit, const AdInfo& info);
    void OnInterstitialDisplayedEvent(const std::string& adUnit, const AdInfo& info);

    void InitializeRewardedAds();
    engine::Routine RewardedRequest(std::function<void()> reward, std::string placement);
    void OnRewardedAdLoadedEvent(const std::string& adUnit, const AdInfo& info);
    void OnRewardedAdFailedEvent(const std::string& adUnit, const ErrorInfo& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnit, const ErrorInfo& error,
                                          const AdInfo& info);
    void OnRewardedAdDisplayedEvent(const std::string& adUnit, const AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnit, const AdInfo& info);
    void OnRewardedAdDismissedEvent(const std::string& adUnit, const AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnit,
                                         const engine::services::AdMediation::Reward& reward,
                                         const AdInfo& info);

    void CreateBanner();
    void OnBannerAdLoadedEvent(const std::string& adUnit, const AdInfo& info);
    void OnBannerAdLoadFailedEvent(const std::string& adUnit, const ErrorInfo& error);

    /// A handler that calls `method` of this manager, as long as the manager lives.
    template <class... Args>
    std::function<void(const Args&...)> handler(void (AdsManager_Max::*method)(const Args&...));
};

} // namespace game
