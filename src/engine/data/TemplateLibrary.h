#pragma once

#include "engine/FieldCodec.h"
#include "engine/data/Template.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// The data files under a content root, by name: "levels/level1" is <root>/levels/level1.json.
// Each file is parsed at most once per run and what it yields is kept for the rest of the run, so
// a reload instantiates from memory. A file with any problem yields nothing; each problem goes to
// the report as one line "FILE: OBJECT PATH: COMPONENT: FIELD: message".
//
// Templates that fields refer to (a level list, a projectile) are parsed when first used, unless the
// library checks references at once, as the content check does, which parses each as it is read
// and reports its problems where it is named.
//
// A parse ahead reads files before they are first needed, here or on a thread of its own; while that
// thread runs, every use of the library from another thread waits for it to end.
class TemplateLibrary {
public:
    using Report = std::function<void(const std::string& line)>;
    enum class References { OnFirstUse, AtOnce };
    enum class Ahead { Here, OnOwnThread };
    static constexpr size_t maxNestedFiles = 32;
    // Far above any level, far below what nested copies of copies can multiply to.
    static constexpr size_t maxObjects = 20'000;

    /// A library over `contentRoot` that hands each problem line to `report` (by default Log::fault).
    explicit TemplateLibrary(std::filesystem::path contentRoot, Report report = {},
                             References references = References::OnFirstUse);
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;
    ~TemplateLibrary();

    /// The scene or template called `name`, parsed on first use; nullptr when it cannot be read.
    const Template* get(std::string_view name);
    /// A reference to the template called `name`, parsed when first used.
    TemplateRef reference(std::string_view name);
    /// The template a reference names, parsed on first use; nullptr (reported once) when it cannot
    /// be read or is a scene.
    const Template* referenced(const std::string& name);
    /// Whether references are parsed and checked as they are read.
    bool checksReferencesAtOnce() const { return references_ == References::AtOnce; }
    /// The scene names of the build list called `name`, by build index; nullptr when it cannot be read.
    const std::vector<std::string>* buildList(std::string_view name = "build");

    /// Forgets every file parsed so far, so that the next use reads it again (after an edit).
    /// References handed out stay valid: they name their template, which is parsed anew.
    void dropParsed();

    /// Whether a data file called `name` exists.
    bool exists(std::string_view name) const;
    /// Whether `name` is being parsed right now, so that using it again inside itself would never end.
    bool parsing(std::string_view name) const;
    /// The names being parsed, outermost first.
    const std::vector<std::string>& parsingChain() const {
        awaitAhead();
        return parsing_;
    }
    /// How many files have been read and parsed so far.
    int parseCount() const {
        awaitAhead();
        return parseCount_;
    }
    /// Passes one problem line on, or keeps it in the problems of the parse ahead that found it.
    void report(const std::string& line) const;

    /// Runs `parse`, which uses this library, `where` asked (here in a build without threads), and
    /// keeps every problem it finds in `problems` instead of reporting it. One thread at a time.
    void parseAhead(std::function<void()> parse, std::vector<std::string>& problems, Ahead where);
    /// Waits until the parse ahead on its own thread has ended, unless called from that thread.
    void awaitAhead() const;

    /// The file of `name` relative to the content root, as problem lines name it.
    static std::string fileLabel(std::string_view name);

private:
    std::unique_ptr<Template> parseTemplate(std::string_view name);
    std::optional<std::vector<std::string>> parseBuildList(std::string_view name);

    std::filesystem::path root_;
    Report report_;
    References references_;
    std::set<std::string, std::less<>> referenceNames_;
    std::set<std::string, std::less<>> scenesReferenced_;                     // reported as not templates
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_; // nullptr: unreadable
    std::map<std::string, std::optional<std::vector<std::string>>, std::less<>> buildLists_;
    std::vector<std::string> parsing_;
    int parseCount_ = 0;
    mutable std::thread ahead_;
};

} // namespace engine
