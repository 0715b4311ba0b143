/*
 * Checks how saved game values are read, written and repaired in the key-value store. The tests go
 * through the GlobalThread accessors or readStored, then look at the raw store entry to see what
 * really landed there. An unwritten key reads as its default and leaves no entry, a ranged key
 * holding a value outside its range is corrected in the store by the read itself, and flags come
 * back exactly as stored. A TestWorld must exist before any of these calls, because it supplies
 * the store they work on.
 */
#include "game_core/GlobalThread.h"
#include "engine/Log.h"
#include "game_core/StoredKeys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using game::GlobalThread;

TEST(GlobalThreadTest, AFreshInstallReadsTheCatalogueDefaults) {
    testing_support::TestWorld test;
    EXPECT_EQ(GlobalThread::LevelIndex(), 0);
    EXPECT_EQ(GlobalThread::LevelIndexToShow(), 1);
    EXPECT_EQ(GlobalThread::IsSoundOn(), 1);
    EXPECT_EQ(GlobalThread::IsVibrationOn(), 1);
    EXPECT_EQ(GlobalThread::KilledRagDolls(), 0);
    EXPECT_EQ(GlobalThread::CountForOtherIntersitial(), 1);
    EXPECT_EQ(game::readStored(game::keys::ModeSelectionNo), 0);
    EXPECT_EQ(game::readStored(game::keys::SelectedSkin), 0);
    EXPECT_TRUE(test.store().entries().empty()) << "reading never writes";
}

TEST(GlobalThreadTest, SettersWriteThroughUnderTheExactKeys) {
    testing_support::TestWorld test;
    GlobalThread::LevelIndexToShow(12);
    GlobalThread::ismodetestpanelshowed(1);
    GlobalThread::SetBuyPunch(3);
    // The fallback of -1 differs from the expected values, so a missing key fails here instead of
    // passing unnoticed.
    EXPECT_EQ(test.store().read("LevelIndex_toshow", -1), 12);
    EXPECT_EQ(test.store().read("ismodetestpanelshowed", -1), 1);
    // The index becomes part of the key: buying punch 3 stores 1 under PunchIndex_3.
    EXPECT_EQ(test.store().read("PunchIndex_3", -1), 1);
    EXPECT_FALSE(test.store().has("levelindex_toshow")) << "keys are case-sensitive";
}

TEST(GlobalThreadTest, KnockOutCountWritesNotifySubscribersOnly) {
    testing_support::TestWorld test;
    GlobalThread::KilledRagDolls(4);
    EXPECT_EQ(GlobalThread::KilledRagDolls(), 4) << "with nobody listening the write is all that happens";

    int notified = 0;
    int seen = -1;
    auto subscription = GlobalThread::UpdateRagdolls.subscribe([&] {
        ++notified;
        // The notification carries no value, so the listener reads the count back. Seeing 5 here,
        // not the earlier 4, proves that the write comes first.
        seen = GlobalThread::KilledRagDolls();
    });
    GlobalThread::KilledRagDolls(5);
    GlobalThread::UpdateRagdolls.unsubscribe(subscription);
    GlobalThread::KilledRagDolls(6);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(seen, 5) << "the value is stored before subscribers hear of it";
}

struct OutOfRange {
    const char* name;
    game::StoredKey key;
    int stored;
    int repaired;
};

class StoredRangeTest : public testing::TestWithParam<OutOfRange> {};

TEST_P(StoredRangeTest, AValueOutOfRangeIsRepairedInTheStoreAsItIsRead) {
    testing_support::TestWorld test;
    test.store().write(GetParam().key.name, GetParam().stored);
    EXPECT_EQ(game::readStored(GetParam().key), GetParam().repaired);
    // No row expects -7, so a missing entry cannot pass for a repaired one.
    EXPECT_EQ(test.store().read(GetParam().key.name, -7), GetParam().repaired);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StoredRangeTest,
    testing::Values(OutOfRange{"NegativeLevelIndex", game::keys::LevelIndex, -5, 0},
                    OutOfRange{"LevelIndexAtTheTop", game::keys::LevelIndex, INT_MAX, game::counterMax},
                    OutOfRange{"DisplayedLevelZero", game::keys::LevelIndexToShow, 0, 1},
                    OutOfRange{"DisplayedLevelAtTheTop", game::keys::LevelIndexToShow, INT_MAX,
                               game::counterMax},
                    OutOfRange{"KnockOutsAtTheTop", game::keys::KilledRagdolls, INT_MAX, game::counterMax},
                    OutOfRange{"ModeBeyondTheRoster", game::keys::ModeSelectionNo, 9, 0},
                    OutOfRange{"NegativeSkin", game::keys::SelectedSkin, -2, 0}),
    [](const testing::TestParamInfo<OutOfRange>& info) { return std::string(info.param.name); });

// Their readers act on the values they name and take anything else as their other case.
TEST(GlobalThreadTest, AFlagOutsideZeroAndOneReadsAsStoredAndIsNotRewritten) {
    testing_support::TestWorld test;
    for (game::StoredKey flag : {game::keys::IsSoundOn, game::keys::IsVibrationOn, game::keys::RateUsCounter})
        for (int stored : {2, -1, INT_MAX, INT_MIN}) {
            test.store().write(flag.name, stored);
            // Opened after the write and anew in each round, so it holds only what this read logs.
            engine::LogCapture log;
            EXPECT_EQ(game::readStored(flag), stored) << flag.name;
            EXPECT_EQ(test.store().read(flag.name, 0), stored) << flag.name;
            EXPECT_FALSE(log.contains("repaired")) << flag.name;
        }
}

} // namespace
