#pragma once

#include "engine/TypeRegistry.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TemplateLibrary.h"
#include "support/TempDir.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine::data_test {

enum class Mood { Calm, Cross, Sleepy };

// A target for component references and button actions.
class TestGauge : public Component {
public:
    float level = 0.0f;
    int fills = 0;
    int lastAmount = 0;

    void fill() { ++fills; }
    void fillBy(int amount) {
        ++fills;
        lastAmount = amount;
    }
};

// A field of every kind the codecs read, and what onCreated found set.
class TestGadget : public Component {
public:
    bool armed = false;
    int count = 0;
    Mood mood = Mood::Calm;
    float weight = 0.0f;
    std::string label;
    glm::vec2 extent{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 tint{0.0f};
    Ref<SceneObject> target;
    Ref<TestGauge> gauge;
    TemplateRef spawn;
    std::vector<int> steps;
    std::vector<Ref<SceneObject>> waypoints;
    std::shared_ptr<std::vector<float>> weights;

    struct Seen {
        int count;
        std::string label;
        SceneObject* target;
        TestGauge* gauge;
        float gaugeLevel;
    };
    std::optional<Seen> seenOnCreated;

    void onCreated() override {
        seenOnCreated = Seen{count, label, target.get(), gauge.get(), gauge ? gauge->level : -1.0f};
    }
};

inline void registerDataTestTypes() {
    static const bool registered = [] {
        registerEngineTypes();
        TypeRegistry& registry = TypeRegistry::instance();
        registry.add<TestGauge>("TestGauge")
            .ENGINE_FIELD(level)
            .method("fill", &TestGauge::fill)
            .method("fillBy", &TestGauge::fillBy);
        registry.add<TestGadget>("TestGadget")
            .ENGINE_FIELD(armed)
            .ENGINE_FIELD(count)
            .ENGINE_FIELD(mood)
            .ENGINE_FIELD(weight)
            .ENGINE_FIELD(label)
            .ENGINE_FIELD(extent)
            .ENGINE_FIELD(offset)
            .ENGINE_FIELD(tint)
            .ENGINE_FIELD(target)
            .ENGINE_FIELD(gauge)
            .ENGINE_FIELD(spawn)
            .ENGINE_FIELD(steps)
            .ENGINE_FIELD(waypoints)
            .ENGINE_FIELD(weights);
        return true;
    }();
    (void)registered;
}

// Data files written to a temporary content root, and a library over it that keeps every problem line.
class TestContent {
public:
    explicit TestContent(TemplateLibrary::References references = TemplateLibrary::References::AtOnce)
        : library_(
              root_.path(), [this](const std::string& line) { lines_.push_back(line); }, references) {
        registerDataTestTypes();
    }

    /// Writes data file `name` ("levels/one" -> <root>/levels/one.json).
    void write(const std::string& name, const std::string& json) {
        std::filesystem::path file = root_ / TemplateLibrary::fileLabel(name);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    TemplateLibrary& library() { return library_; }
    const std::filesystem::path& root() const { return root_.path(); }
    const Template* get(const std::string& name) { return library_.get(name); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    testing_support::TempDir root_;
    std::vector<std::string> lines_;
    // By default references are checked at once, as the content check does, so that every problem
    // of a case shows in its lines.
    TemplateLibrary library_;
};

} // namespace engine::data_test
