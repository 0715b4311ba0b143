#pragma once

#include "engine/Notification.h"

namespace game {

// Static accessors over the most used stored keys: each getter reads the store with the key's
// default, each setter writes at once.
class GlobalThread {
public:
    /// Fired after every write of KilledRagDolls, when anyone listens.
    static inline engine::Notification UpdateRagdolls;
    /// Drops every subscriber of the notifications, as the program starts.
    static void resetStatics() { UpdateRagdolls = {}; }

    static int LevelIndex();
    static void LevelIndex(int value);
    static int LevelIndexToShow();
    static void LevelIndexToShow(int value);
    static int IsSoundOn();
    static void IsSoundOn(int value);
    static int IsVibrationOn();
    static void IsVibrationOn(int value);
    static int KilledRagDolls();
    static void KilledRagDolls(int value);
    static int PunchIndex();
    static void PunchIndex(int value);
    static int ismodetestpanelshowed();
    static void ismodetestpanelshowed(int value);

    static int OnceforStore();
    static void OnceforStore(int value);
    static int OnceForBackgroundMusic();
    static void OnceForBackgroundMusic(int value);
    static int CountForOtherIntersitial();
    static void CountForOtherIntersitial(int value);
    static int OnceForIntersitial();
    static void OnceForIntersitial(int value);
    /// Stores 1 under "PunchIndex_" followed by `index`.
    static void SetBuyPunch(int index);
};

} // namespace game
