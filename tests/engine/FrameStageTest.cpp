#include "engine/FrameStage.h"
#include "engine/Host.h"
#include "engine/TypeRegistry.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::StageSlot;

std::vector<std::string> journal;

// Notes its ticks, contacts and timed call; queues a contact for itself in every physics stage.
class Probe : public engine::Component {
public:
    void onPhysicsTick() override { journal.push_back("physics tick"); }
    void onContactBegin(const engine::Contact&) override { journal.push_back("contact"); }
    void onFrameTick() override { journal.push_back("tick"); }
    void onLateFrameTick() override { journal.push_back("late"); }
    void onDestroyed() override { journal.push_back("destroyed"); }
    void Ping() { journal.push_back("timed call"); }
};

class NamedStage : public engine::FrameStage {
public:
    NamedStage(StageSlot slot, std::string name) : slot_(slot), name_(std::move(name)) {}
    StageSlot slot() const override { return slot_; }
    void run(engine::Host&) override { journal.push_back(name_); }

private:
    StageSlot slot_;
    std::string name_;
};

// Stands in for a physics system: its step finds a contact for every probe.
class ContactingStage final : public NamedStage {
public:
    explicit ContactingStage(Probe& probe) : NamedStage(StageSlot::Physics, "physics stage"), probe_(probe) {}
    void run(engine::Host& world) override {
        NamedStage::run(world);
        world.queueContact(probe_, {});
    }

private:
    Probe& probe_;
};

// Stands in for a renderer that marks what it drew for destruction.
class DestroyingStage final : public NamedStage {
public:
    explicit DestroyingStage(engine::SceneObject& doomed)
        : NamedStage(StageSlot::Render, "render"), doomed_(doomed) {}
    void run(engine::Host& world) override {
        NamedStage::run(world);
        world.destroy(doomed_);
    }

private:
    engine::SceneObject& doomed_;
};

class FrameStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered =
            (engine::TypeRegistry::instance().add<Probe>("FrameStageProbe").method("Ping", &Probe::Ping),
             true);
        (void)registered;
        journal.clear();
        probe = test.world().createObject("Probe").addComponent<Probe>();
        test.step();
        journal.clear();
    }

    testing_support::TestWorld test;
    Probe* probe = nullptr;
};

TEST_F(FrameStageTest, StagesRunInTheirSlotsOfTheFrameWhateverTheOrderTheyWereAddedIn) {
    engine::Host& world = test.world();
    world.addStage<DestroyingStage>(probe->object());
    world.addStage<NamedStage>(StageSlot::LookAt, "look-at");
    world.addStage<NamedStage>(StageSlot::Animation, "animation");
    world.addStage<NamedStage>(StageSlot::Animation, "second animation");
    world.addStage<ContactingStage>(*probe);
    probe->invoke("Ping", 0.0f);

    world.advanceFrame(engine::Time::physicsStep); // exactly one physics step
    EXPECT_EQ(journal, (std::vector<std::string>{"physics tick", "physics stage", "contact", "tick",
                                                 "timed call", "animation", "second animation", "look-at",
                                                 "late", "render", "destroyed"}));
}

TEST_F(FrameStageTest, SystemsFindEachOtherByTypeAndLeaveTheOrderWhenRemoved) {
    engine::Host& world = test.world();
    EXPECT_EQ(world.stage<ContactingStage>(), nullptr);
    NamedStage& animation = world.addStage<NamedStage>(StageSlot::Animation, "animation");
    ContactingStage& physics = world.addStage<ContactingStage>(*probe);
    EXPECT_EQ(world.stage<ContactingStage>(), &physics);
    EXPECT_EQ(world.stage<NamedStage>(), &animation) << "the first added of the type";

    world.setPaused(true);
    test.step();
    EXPECT_TRUE(journal.empty()) << "no stage runs while paused";
    world.setPaused(false);

    std::unique_ptr<engine::FrameStage> removed = world.removeStage(physics);
    EXPECT_EQ(removed.get(), &physics);
    EXPECT_EQ(world.stage<ContactingStage>(), nullptr);
    journal.clear();
    world.advanceFrame(engine::Time::physicsStep);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "physics stage"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "animation"), 1);
}

} // namespace
