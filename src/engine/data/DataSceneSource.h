#pragma once

#include "engine/Host.h"
#include "engine/data/TemplateLibrary.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// Builds scenes and template instances from the definitions of a TemplateLibrary. The scene of a
// build index is the one the build list "build" names at that position. Instantiation copies
// definitions into new objects without touching JSON, paths, names or maps.
class DataSceneSource final : public SceneSource {
public:
    /// A source that takes its scenes and templates from `library`.
    explicit DataSceneSource(TemplateLibrary& library);
    /// Waits for a scene still being resolved ahead, which writes into this source.
    ~DataSceneSource() override;

    /// Creates the objects of scene `buildIndex`; false (with the reason reported) if it cannot.
    bool buildScene(Host& world, int buildIndex) override;
    /// Resolves the scene of `buildIndex` before it is built, `where` asked (see
    /// TemplateLibrary::parseAhead); what is wrong with it is reported as it is built, as if it had
    /// been resolved then.
    void resolveAhead(int buildIndex, TemplateLibrary::Ahead where);
    /// Forgets the scenes it resolved, for a library that has dropped what it parsed.
    void dropResolved();
    /// Creates an instance of `source` under `parent`; returns its root (for a scene, its first root).
    SceneObject* instantiate(Host& world, const Template& source, SceneObject* parent) override;
    size_t objectCount(const Template& source) const override;
    bool stillFits(const Template& source, std::span<SceneObject* const> slots) const override;
    void reinstate(const Template& source, std::span<SceneObject* const> slots) override;

private:
    // A scene resolved ahead, waiting to be built.
    struct Ahead {
        const Template* scene = nullptr;
        std::vector<std::string> problems;
        TemplateLibrary::Ahead where = TemplateLibrary::Ahead::Here;
    };

    const Template* scene(int buildIndex);
    const Template* resolve(int buildIndex);
    static std::vector<SceneObject*> create(Host& world, const Template& source, SceneObject* parent);

    TemplateLibrary& library_;
    std::vector<const Template*> scenes_; // by build index; resolved on first load
    bool buildListRead_ = false;
    std::map<int, Ahead> ahead_; // by build index; its nodes stay put while a thread fills one
};

} // namespace engine
