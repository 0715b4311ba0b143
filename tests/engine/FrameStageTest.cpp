/*
 * Checks at which point of a frame added stages run, and how a world finds them by type and lets
 * them go. A probe component and the test stages each append a word to one shared journal when
 * they are called, so after a frame the journal is the order of calls. The fixture registers the
 * probe's type, creates one probe, runs a first frame and empties the journal, so tests start from
 * a settled world. A test that runs more frames must clear the journal before the one it measures.
 */
#include "engine/FrameStage.h"
#include "engine/Host.h"
#include "engine/TypeRegistry.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::StageSlot;

// Shared by the whole file, so entries outlive a test unless they are cleared.
std::vector<std::string> stageJournal;

// Notes its ticks, contacts and timed call; queues a contact for itself in every physics stage.
class StageProbe : public engine::Component {
public:
    void onPhysicsTick() override { stageJournal.push_back("physics tick"); }
    void onContactBegin(const engine::Contact&) override { stageJournal.push_back("contact"); }
    void onFrameTick() override { stageJournal.push_back("tick"); }
    void onLateFrameTick() override { stageJournal.push_back("late"); }
    void onDestroyed() override { stageJournal.push_back("destroyed"); }
    // Called by name through invoke, which works only because the fixture registers it under
    // "Ping".
    void Ping() { stageJournal.push_back("timed call"); }
};

class NamedStage : public engine::FrameStage {
public:
    NamedStage(StageSlot slot, std::string name) : slot_(slot), name_(std::move(name)) {}
    StageSlot slot() const override { return slot_; }
    void run(engine::Host&) override { stageJournal.push_back(name_); }

private:
    StageSlot slot_;
    std::string name_;
};

// Stands in for a physics system: its step finds a contact for every probe.
class ContactingStage final : public NamedStage {
public:
    explicit ContactingStage(StageProbe& probe)
        : NamedStage(StageSlot::Physics, "physics stage"), probe_(probe) {}
    void run(engine::Host& world) override {
        // Writes the stage's entry before the contact is queued, so the journal shows the stage
        // ahead of what it caused.
        NamedStage::run(world);
        // Only queues the contact; the probe hears of it after this stage has run.
        world.queueContact(probe_, {});
    }

private:
    StageProbe& probe_;
};

// Stands in for a renderer that marks what it drew for destruction.
class DestroyingStage final : public NamedStage {
public:
    explicit DestroyingStage(engine::SceneObject& doomed)
        : NamedStage(StageSlot::Render, "render"), doomed_(doomed) {}
    void run(engine::Host& world) override {
        NamedStage::run(world);
        // Only marks the object: its destroyed entry comes after "render", so the stage can go on
        // using it for the rest of its run.
        world.destroy(doomed_);
    }

private:
    engine::SceneObject& doomed_;
};

class FrameStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static makes this happen once per process, since registering a type twice is an
        // assertion failure. The comma discards the result of the chain and stores true.
        static const bool registered = (engine::TypeRegistry::instance()
                                            .add<StageProbe>("FrameStageProbe")
                                            .method("Ping", &StageProbe::Ping),
                                        true);
        (void)registered;
        stageJournal.clear();
        probe = test.world().createObject("Probe").addComponent<StageProbe>();
        // Gets the probe's first frame out of the way; the entries it leaves are dropped on the
        // next line.
        test.step();
        stageJournal.clear();
    }

    testing_support::TestWorld test;
    // Owned by its object in the world, so it must not be used after that object is destroyed.
    StageProbe* probe = nullptr;
};

TEST_F(FrameStageTest, StagesRunInTheirSlotsOfTheFrameWhateverTheOrderTheyWereAddedIn) {
    engine::Host& world = test.world();
    // The stages are added roughly in reverse, with the render stage first and physics last, so
    // adding order cannot explain a correct journal.
    world.addStage<DestroyingStage>(probe->object());
    world.addStage<NamedStage>(StageSlot::LookAt, "look-at");
    world.addStage<NamedStage>(StageSlot::Animation, "animation");
    world.addStage<NamedStage>(StageSlot::Animation, "second animation");
    world.addStage<ContactingStage>(*probe);
    // With no delay the call is due in the very next frame, where it comes after the frame tick
    // and before the animation stages.
    probe->invoke("Ping", 0.0f);

    // A longer frame could hold several physics steps and repeat the first three entries.
    world.advanceFrame(engine::Time::physicsStep); // exactly one physics step
    // The two animation stages share a slot and keep the order in which they were added.
    EXPECT_EQ(stageJournal, (std::vector<std::string>{"physics tick", "physics stage", "contact", "tick",
                                                      "timed call", "animation", "second animation",
                                                      "look-at", "late", "render", "destroyed"}));
}

TEST_F(FrameStageTest, SystemsFindEachOtherByTypeAndLeaveTheOrderWhenRemoved) {
    engine::Host& world = test.world();
    EXPECT_EQ(world.stage<ContactingStage>(), nullptr);
    NamedStage& animation = world.addStage<NamedStage>(StageSlot::Animation, "animation");
    ContactingStage& physics = world.addStage<ContactingStage>(*probe);
    EXPECT_EQ(world.stage<ContactingStage>(), &physics);
    // The physics stage is a NamedStage too and has an earlier slot, so this shows that the search
    // follows the order of adding, not of running.
    EXPECT_EQ(world.stage<NamedStage>(), &animation) << "the first added of the type";

    world.setPaused(true);
    test.step();
    // The journal is wholly empty, so the probe's own ticks stop along with the stages.
    EXPECT_TRUE(stageJournal.empty()) << "no stage runs while paused";
    world.setPaused(false);

    // Ownership comes back to the caller, which keeps the stage alive and the reference to it
    // valid for the comparison.
    std::unique_ptr<engine::FrameStage> removed = world.removeStage(physics);
    EXPECT_EQ(removed.get(), &physics);
    EXPECT_EQ(world.stage<ContactingStage>(), nullptr);
    stageJournal.clear();
    world.advanceFrame(engine::Time::physicsStep);
    EXPECT_EQ(std::count(stageJournal.begin(), stageJournal.end(), "physics stage"), 0);
    // Taking out one stage must leave the others running, once a frame as before.
    EXPECT_EQ(std::count(stageJournal.begin(), stageJournal.end(), "animation"), 1);
}

} // namespace
