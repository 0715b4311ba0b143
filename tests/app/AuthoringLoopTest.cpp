/*
 * Tests editing content while the game runs: a watcher notices changed files, and the authoring
 * loop rebuilds the level between frames or reports why it could not. The fixture plays a
 * temporary copy of the content, so the edits never touch the real files. Tests rewrite the level
 * file and then run frames until the result shows, because the watcher works in real time. The
 * pinned level is a static that outlives a session, so the fixture clears it at the end.
 */
#include "app/AuthoringLoop.h"

#include "app/ContentWatcher.h"
#include "app/GameSession.h"
#include "engine/SceneObject.h"
#include "game_core/BuildIndex.h"
#include "game_flow/UIManager.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using testing_support::TempDir;

TEST(ContentWatcherTest, SeesAnEditWithinASecondAndTellsOfItOnce) {
    TempDir content;
    // Written before the watcher exists, so this file belongs to the starting state and must not
    // be told as a change.
    std::ofstream(content / "a.json") << "{}";
    app::ContentWatcher watcher(content.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(watcher.takeChange());
    std::ofstream(content / "a.json", std::ios::trunc) << R"({"kind": "template"})";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    bool seen = false;
    while (!seen && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        seen = watcher.takeChange();
    }
    EXPECT_TRUE(seen);
    // Taking a change uses it up: the same edit must not trigger a second reload.
    EXPECT_FALSE(watcher.takeChange());
}

// The game on a copy of the content, started on the first level as an author would start it.
class AuthoringLoopTest : public testing::Test {
protected:
    AuthoringLoopTest() {
        std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, content.path(),
                              std::filesystem::copy_options::recursive);
        // Must be set before the session starts, so that the first level played is the one whose
        // file the tests edit.
        game::UIManager::pinnedLevel = "levels/level1";
        session = std::make_unique<app::GameSession>(data.path(), content.path(),
                                                     testing_support::GameWorld::quickServices());
        loop = std::make_unique<app::AuthoringLoop>(*session, content.path());
        session->start();
        runUntil([&] { return level() != nullptr; });
    }
    ~AuthoringLoopTest() override { game::UIManager::pinnedLevel.clear(); }

    // Frames until `done`, for ten seconds at most: the watcher looks on its own clock.
    template <class Done> void runUntil(Done done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            session->world().advanceFrame(1.0f / 60.0f);
            session->services().awaitDueAnswers();
            loop->betweenFrames();
        }
    }
    // Null while there is no UI manager or no level, which is also the state after a failed
    // reload.
    engine::SceneObject* level() {
        game::UIManager* ui = session->world().findComponent<game::UIManager>();
        return ui ? ui->_templevel.get() : nullptr;
    }
    // The first level's file with its root's name (and what refers to it) replaced.
    void renameLevel(const std::string& from, const std::string& to) {
        std::ifstream in(content / "levels" / "level1.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string file = text.str();
        // The search goes on behind the inserted text, so a new name that contains the old one is
        // not replaced again.
        for (size_t at = file.find(from); at != std::string::npos; at = file.find(from, at + to.size()))
            file.replace(at, from.size(), to);
        std::ofstream(content / "levels" / "level1.json", std::ios::trunc) << file;
    }

    // The session uses the directories and the loop uses the session, so this order builds them
    // from first to last and destroys them in reverse.
    TempDir content, data;
    std::unique_ptr<app::GameSession> session;
    std::unique_ptr<app::AuthoringLoop> loop;
};

TEST_F(AuthoringLoopTest, AnEditedLevelIsPlayedAgainInPlaceAndABrokenOneSaysWhyOnScreen) {
    ASSERT_TRUE(level());
    const std::string name = level()->name;
    EXPECT_THAT(loop->notices(), testing::IsEmpty());

    // Two passes are needed: the name in quotes matches the root itself, and the name with a slash
    // matches paths that begin at the root.
    renameLevel("\"" + name + "\"", "\"Edited Level\"");
    renameLevel("\"" + name + "/", "\"Edited Level/");
    runUntil([&] { return level() && level()->name == "Edited Level"; });
    ASSERT_TRUE(level());
    EXPECT_EQ(level()->name, "Edited Level")
        << "the watcher saw the edit and the level was built from the new file";

    // Changes the paths but not the root's name, so they now lead to an object that does not exist
    // and the level cannot be built.
    renameLevel("\"Edited Level/", "\"Nowhere/");
    loop->requestReload();
    runUntil([&] { return !loop->notices().empty(); });
    EXPECT_FALSE(level());
    EXPECT_THAT(loop->notices(), testing::Contains(testing::StartsWith("levels/level1.json: ")));
}

} // namespace
