/*
 * Exercises touch recording from both ends: a recorder writes the touches of numbered frames to a
 * file of JSON lines while passing them on, and a replayer loads that file and gives them back in
 * place of the live ones. The fixture chains the two, so the six-frame script can be written and
 * read back in one expression. Other tests write the tape text by hand to pin down the format, the
 * refusals and their messages. At the end a small world is run through a recorder and then through
 * the replayer, and the two state hashes are compared.
 */
#include "engine/input/TouchTape.h"
#include "engine/Component.h"
#include "engine/Host.h"
#include "engine/StateHash.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::TouchRecorder;
using engine::TouchReplayer;
using testing_support::TempDir;
using testing_support::TestWorld;

// The tapes written by hand below name the same 1080 by 1920 area, so their positions are on the
// same scale as the recorded ones.
constexpr glm::vec2 screen{1080.0f, 1920.0f};

// Frames 0 to 5: a press, a drag, a second finger, both lifted, then nothing.
std::vector<std::vector<Touch>> script() {
    // Finger 3 joins as the second entry, so a finger's id is not its place in the list. The two
    // empty frames at the end keep the last frame with touches, 3, apart from the number of frames
    // run, 6.
    return {{{0, {100.25f, 200.5f}, TouchPhase::Began}},
            {{0, {110.0f, 230.0f}, TouchPhase::Moved}},
            {{0, {110.0f, 230.0f}, TouchPhase::Stationary}, {3, {900.0f, 1700.0f}, TouchPhase::Began}},
            {{0, {110.0f, 230.0f}, TouchPhase::Ended}, {3, {905.0f, 1690.0f}, TouchPhase::Cancelled}},
            {},
            {}};
}

// Passing both ends of both ranges makes std::equal compare lengths too: a missing or extra touch
// gives false, not a read past the shorter range. Positions must match exactly, without a
// tolerance.
bool sameTouches(std::span<const Touch> a, std::span<const Touch> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Touch& x, const Touch& y) {
        return x.fingerId == y.fingerId && x.position == y.position && x.phase == y.phase;
    });
}

class TouchTapeTest : public ::testing::Test {
protected:
    // Feeds the frames to a recorder numbered from 0 and returns the path of the tape. The
    // recorder is a local, so it is destroyed before the caller can open the file. The checks are
    // EXPECT because gtest's ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    std::filesystem::path record(const std::vector<std::vector<Touch>>& frames, glm::vec2 area = screen) {
        std::filesystem::path file = dir_ / "touches.jsonl";
        TouchRecorder recorder(file);
        EXPECT_TRUE(recorder.ok());
        for (size_t frame = 0; frame < frames.size(); ++frame)
            EXPECT_TRUE(sameTouches(recorder.frameTouches(static_cast<long>(frame), frames[frame], area),
                                    frames[frame]))
                << "the recorder passes the live touches on";
        return file;
    }
    // Gives null when the tape is refused, with the reason in the failure message. The test goes
    // on after that failure, so callers assert the pointer before using it.
    std::unique_ptr<TouchReplayer> load(const std::filesystem::path& file) {
        std::string error;
        auto replayer = TouchReplayer::load(file, error);
        EXPECT_TRUE(replayer) << error;
        return replayer;
    }

    TempDir dir_;
};

// Finger 7 is in no recorded frame, so a live touch leaking into the replay would show. Frames 4
// and 5 test this hardest: they must come back empty although a finger is down.
TEST_F(TouchTapeTest, AReplayGivesEveryFrameItsRecordedTouchesWhateverIsLive) {
    auto frames = script();
    auto replayer = load(record(frames));
    ASSERT_TRUE(replayer);
    EXPECT_EQ(replayer->lastFrame(), 3);
    const std::vector<Touch> live{{7, {1.0f, 1.0f}, TouchPhase::Began}};
    for (size_t frame = 0; frame < frames.size(); ++frame)
        EXPECT_TRUE(
            sameTouches(replayer->frameTouches(static_cast<long>(frame), live, screen), frames[frame]))
            << frame;
}

// The end is a count, one past the last frame run: frames 0 to 5 give 6. The replay is therefore
// not ended until frame 5 has been asked for, while a tape without an end line never reports that
// it ended, even 100 frames on.
TEST_F(TouchTapeTest, ATapeCarriesItsEndAndItsReplayEndsAfterThatFrame) {
    auto replayer = load(record(script()));
    ASSERT_TRUE(replayer);
    EXPECT_EQ(replayer->end(), 6) << "six frames ran, the last two without touches";
    for (long frame = 0; frame < 6; ++frame) {
        EXPECT_FALSE(replayer->ended()) << frame;
        replayer->frameTouches(frame, {}, screen);
    }
    EXPECT_TRUE(replayer->ended());

    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir_ / "old.jsonl")
        << "{\"screen\": [1080, 1920]}\n"
        << "{\"frame\": 1, \"finger\": 0, \"phase\": \"Began\", \"x\": 3, \"y\": 4}\n";
    auto old = load(dir_ / "old.jsonl");
    ASSERT_TRUE(old);
    EXPECT_FALSE(old->end()) << "a tape of a killed run has no end";
    for (long frame = 0; frame < 100; ++frame)
        old->frameTouches(frame, {}, screen);
    EXPECT_FALSE(old->ended());
}

// Neither waits on a FIFO without a reader nor writes through a link to somewhere else.
TEST_F(TouchTapeTest, ATapeIsWrittenOnlyAsARegularFile) {
    // mkfifo fails on a path that exists, and another test makes a FIFO of the same name, so each
    // test needs a directory of its own.
    const auto fifo = dir_ / "fifo.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const auto target = dir_ / "elsewhere.txt";
    std::ofstream(target) << "keep";
    const auto link = dir_ / "link.jsonl";
    std::filesystem::create_symlink(target, link);
    for (const auto& file : {fifo, link}) {
        TouchRecorder recorder(file);
        EXPECT_FALSE(recorder.ok()) << file;
        EXPECT_NE(recorder.error().find("not a regular file"), std::string::npos) << recorder.error();
    }
    // Read after both recorders are gone, so a write made as late as their destruction would also
    // be noticed.
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
}

TEST_F(TouchTapeTest, PositionsKeepTheirPlaceOnAGameAreaOfAnotherSize) {
    auto replayer = load(record(script()));
    ASSERT_TRUE(replayer);
    // Half the area halves the position: (100.25, 200.5) becomes (50.125, 100.25). These values
    // are exact in binary, so the comparison needs no tolerance.
    auto touches = replayer->frameTouches(0, {}, screen / 2.0f);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].position, glm::vec2(50.125f, 100.25f));

    // The window grew after the first frame: later touches are kept on the first frame's scale.
    std::filesystem::path file = dir_ / "resized.jsonl";
    TouchRecorder recorder(file);
    recorder.frameTouches(0, {}, screen);
    // On an area twice the size, (200.5, 401) is the same place as (100.25, 200.5) on the first
    // one, which is what the replay must give.
    const std::vector<Touch> onLarger{{0, {200.5f, 401.0f}, TouchPhase::Began}};
    recorder.frameTouches(1, onLarger, screen * 2.0f);
    recorder.frameTouches(2, {}, screen * 2.0f);
    // The recorder is still alive here, so the frames given to it must already be readable in the
    // file.
    auto resized = load(file);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->frameTouches(1, {}, screen)[0].position, glm::vec2(100.25f, 200.5f));
}

struct BadTape {
    const char* name;
    std::string text;
    std::string message; // part of the error, after the file name
};

// gtest finds this through the parameter's type, so it has to stay in the same namespace as
// BadTape. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadTape& value, std::ostream* out) {
    *out << value.name;
}

class BadTouchTapeTest : public TouchTapeTest, public ::testing::WithParamInterface<BadTape> {};

// Calls the replayer directly because the fixture's load() treats a refusal as a failure. The
// length limit matters for the case with a phase of 1,048,576 letters: the error may quote only a
// small part of it.
TEST_P(BadTouchTapeTest, IsRefusedWithTheFileAndLine) {
    std::filesystem::path file = dir_ / "bad.jsonl";
    std::ofstream(file) << GetParam().text;
    std::string error;
    EXPECT_FALSE(TouchReplayer::load(file, error));
    EXPECT_NE(error.find(file.string() + GetParam().message), std::string::npos) << error;
    EXPECT_LT(error.size(), file.string().size() + 200) << "a bounded message";
}

// Alone, this is a valid tape without touches and without an end. Put before a bad line, it moves
// that line to number 2.
const std::string header = "{\"screen\": [1080, 1920]}\n";

// An end of 5 covers frames 0 to 4, so a touch in frame 5 contradicts it. The line of 100,000
// nested brackets must be refused with an ordinary message, where a parser recursing once per
// bracket could exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Tapes, BadTouchTapeTest,
    ::testing::Values(
        BadTape{"Empty", "", ": empty"}, BadTape{"NoScreen", "{\"frame\": 0}\n", ":1: expected {\"screen\""},
        BadTape{"ZeroScreen", "{\"screen\": [0, 1920]}\n", ":1: expected {\"screen\""},
        BadTape{"NotJson", header + "frame 3\n", ":2: expected {\"frame\""},
        BadTape{"MissingPosition", header + "{\"frame\": 1, \"finger\": 0, \"phase\": \"Began\", \"x\": 3}\n",
                ":2: expected"},
        BadTape{"UnknownPhase",
                header + "{\"frame\": 1, \"finger\": 0, \"phase\": \"Pressed\", \"x\": 3, \"y\": 4}\n",
                ":2: unknown phase \"Pressed\""},
        BadTape{"FramesOutOfOrder",
                header + "{\"frame\": 5, \"finger\": 0, \"phase\": \"Began\", \"x\": 3, \"y\": 4}\n" +
                    "{\"frame\": 4, \"finger\": 0, \"phase\": \"Ended\", \"x\": 3, \"y\": 4}\n",
                ":3: frame 4 comes after frame 5"},
        BadTape{"TouchAfterTheEnd",
                header + "{\"end\": 4}\n" +
                    "{\"frame\": 5, \"finger\": 0, \"phase\": \"Began\", \"x\": 3, \"y\": 4}\n",
                ":3: nothing may follow the end line"},
        BadTape{"EndBeforeTheLastTouch",
                header + "{\"frame\": 5, \"finger\": 0, \"phase\": \"Began\", \"x\": 3, \"y\": 4}\n" +
                    "{\"end\": 5}\n",
                ":3: the end, frame 5, comes before the last touch"},
        BadTape{"HugePhase",
                header + "{\"frame\": 1, \"finger\": 0, \"phase\": \"" + std::string(1 << 20, 'P') +
                    "\", \"x\": 3, \"y\": 4}\n",
                ":2: unknown phase \"PPPP"},
        BadTape{"DeepLine", header + std::string(100000, '[') + std::string(100000, ']') + "\n",
                ":2: expected {\"frame\""}),
    [](const auto& info) { return info.param.name; });

// Opening a FIFO for reading normally blocks until a writer appears, so without the refusal this
// test would hang, not fail.
TEST_F(TouchTapeTest, AFifoInPlaceOfATapeIsRefusedWithoutWaiting) {
    const auto fifo = dir_ / "fifo.jsonl";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string error;
    EXPECT_FALSE(TouchReplayer::load(fifo, error));
    EXPECT_NE(error.find("not a regular file (a FIFO)"), std::string::npos) << error;
}

// The second path lies in folders that do not exist: the recorder reports this through ok() and
// error() and does not create them.
TEST_F(TouchTapeTest, AMissingTapeOrAnUnwritableOneSaysSo) {
    std::string error;
    EXPECT_FALSE(TouchReplayer::load(dir_ / "none.jsonl", error));
    EXPECT_NE(error.find("none.jsonl: cannot be read"), std::string::npos);
    TouchRecorder recorder(dir_ / "no" / "such" / "folder.jsonl");
    EXPECT_FALSE(recorder.ok());
    EXPECT_NE(recorder.error().find("cannot be written"), std::string::npos);
}

// Puts its object where the first finger is.
class FingerFollower : public engine::Component {
public:
    // Without a touch the object stays where it was. The script leaves the first finger at (110,
    // 230), and the empty frames after it do not move the marker.
    void onFrameTick() override {
        if (world().input().touchCount() > 0)
            object().pose.setLocalPosition(glm::vec3(world().input().touch(0).position, 0.0f));
    }
};

// Runs six frames fed by `feed` (or the script live) and gives the state hash at the end.
std::string runFollowing(engine::TouchFeed* feed) {
    // A new world for each run, so two runs can differ only through the touches they are given.
    TestWorld test;
    test.world().createObject("Marker").addComponent<FingerFollower>();
    auto frames = script();
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        std::span<const Touch> touches = frames[frame];
        // A recorder returns the script's touches and writes them down; a replayer ignores the
        // script and returns its tape's.
        if (feed)
            touches = feed->frameTouches(static_cast<long>(frame), frames[frame], screen);
        test.touch(std::vector<Touch>(touches.begin(), touches.end()));
    }
    return engine::stateHashText(test.world());
}

TEST_F(TouchTapeTest, ARecordedRunAndItsReplayEndInTheSameState) {
    std::filesystem::path file = dir_ / "run.jsonl";
    std::string live;
    {
        // The inner scope destroys the recorder, and so finishes the tape, before it is loaded.
        TouchRecorder recorder(file);
        live = runFollowing(&recorder);
    }
    auto replayer = load(file);
    ASSERT_TRUE(replayer);
    EXPECT_EQ(runFollowing(replayer.get()), live);

    // A tape of only the header feeds no touches, so the marker never moves. The differing hash
    // shows that the equality above is not trivially true.
    std::ofstream(dir_ / "idle.jsonl") << header;
    auto idle = load(dir_ / "idle.jsonl");
    ASSERT_TRUE(idle);
    EXPECT_NE(runFollowing(idle.get()), live) << "the hash sees where the marker went";
}

} // namespace
