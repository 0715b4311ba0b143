#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/services/SecondAdNetwork.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

// Drives the second ad network: the rewarded interstitial that stands in when the mediation
// service has no rewarded ad, the app-open ad shown when the app comes back to the foreground,
// and the medium-rectangle banner of the menu panels. The network calls back on a thread of its
// own: every handler below, the reward's included, is handed to the main thread and runs there
// only while the controller lives, so a callback that comes after it is gone does nothing. The
// reward only raises `giveReward` for the frame tick to deliver.
class GoogleAdMobController : public engine::Component {
public:
    using Network = engine::services::SecondAdNetwork;

    // The ad units come from the deployment settings when the controller is created.
    std::string rewardInterstitialAdUnitId;
    std::shared_ptr<Network::FullScreenAd> rewardedInterstitialAd;
    std::string appOpenAdUnitId;
    std::shared_ptr<Network::FullScreenAd> appOpenAd;
    std::string rectbannerID;
    std::shared_ptr<Network::BannerView> rectbannerView;
    std::function<void()> RewardAction;
    bool giveReward = false;

    static inline engine::Ref<GoogleAdMobController> Instance;

    void onCreated() override;
    void onFirstFrame() override;
    void onFrameTick() override;
    void onPause(bool paused) override;

    void RequestAndLoadRewardedInterstitialAd();
    /// Whether a rewarded interstitial is held and can be shown.
    bool IsRewardedInterLoaded() const;
    /// Shows the held rewarded interstitial for `reward` at `placement`, or reports why not.
    void ShowRewardedInterstitialAd(std::function<void()> reward, std::string_view placement);
    /// Runs the reward action of the latest shown rewarded interstitial, if any.
    void GiveRewardAftertime();
    void RequestAndLoadAppOpenAd();
    /// Whether an app-open ad is held and can be shown.
    bool IsAdAvailable() const;
    void ShowAppOpenAd();
    void RequestRectBannerAd();
    /// Shows the medium rectangle, creating and loading it the first time.
    void ShowRectBanner();
    void hideRectBanner();
    void DestroyRectBannerAd();

    /// Forgets the singleton, as the program starts.
    static void resetStatics();
    static void registerType();

private:
    Network& network() const;
    Network::AdRequest CreateAdRequest() const { return {}; }
    void HandleUserEarnerRewardInter(const Network::Reward& reward);
    void OnRewardedInterstitialLoaded(const std::shared_ptr<Network::FullScreenAd>& ad,
                                      const std::optional<Network::AdError>& error,
                                      const std::string& adUnit);
    void OnAppOpenLoaded(const std::shared_ptr<Network::FullScreenAd>& ad,
                         const std::optional<Network::AdError>& error, const std::string& adUnit);
    Network::FullScreenEvents rewardedInterstitialEvents(const std::string& adUnit);
    Network::FullScreenEvents appOpenEvents(const std::string& adUnit);

    /// A network callback that runs `work` on the main thread, as long as this controller lives.
    template <class... Args, class Work> std::function<void(Args...)> onMainThread(Work work);
};

} // namespace game
