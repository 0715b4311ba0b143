#pragma once

#include "engine/Host.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

// Keeps every contact and trigger entry its object hears.
class ContactLog : public engine::Component {
public:
    struct Entry {
        std::string other;
        engine::Contact contact;
        long frame;
    };
    void onContactBegin(const engine::Contact& contact) override {
        contacts.push_back({contact.other->name, contact, world().time().frameCount()});
    }
    void onTriggerEnter(engine::SceneObject& other) override { triggers.push_back(other.name); }

    std::vector<Entry> contacts;
    std::vector<std::string> triggers;
};

// A headless world with helpers that place bodies and colliders, for tests on real Bullet.
class PhysicsFixture : public ::testing::Test {
protected:
    engine::Host& world() { return test.world(); }
    engine::PhysicsWorld& physics() { return test.world().physics(); }

    engine::SceneObject& object(const std::string& name, glm::vec3 position,
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& made = world().createObject(name, parent);
        made.pose.setPosition(position);
        return made;
    }
    /// A static box of `size` at `position`.
    engine::SceneObject& wall(const std::string& name, glm::vec3 position, glm::vec3 size) {
        engine::SceneObject& made = object(name, position);
        made.addComponent<engine::BoxCollider>()->setSize(size);
        return made;
    }
    /// A dynamic sphere of `radius` at `position` without gravity.
    engine::RigidBody& ball(const std::string& name, glm::vec3 position, float radius = 0.1f) {
        engine::SceneObject& made = object(name, position);
        made.addComponent<engine::SphereCollider>()->setRadius(radius);
        auto* body = made.addComponent<engine::RigidBody>();
        body->setUsesGravity(false);
        return *body;
    }
    /// Runs physics steps of 0.02 s (three frames of 1/60 s hold about 2.5 of them).
    void steps(int count) { test.stepSeconds(float(count) * engine::Time::physicsStep); }

    TestWorld test;
};

} // namespace testing_support
