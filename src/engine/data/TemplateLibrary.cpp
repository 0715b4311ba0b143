/*
 * Reads data files by name and keeps what each yields, failures included, so that a second request
 * costs one map lookup. A request goes through get() or buildList() to readDocument(), which
 * checks the name and the JSON. Templates and scenes go on to a TemplateParser, which may call
 * get() again for nested files; parsing_ holds that chain. A parse ahead may run the same path on
 * another thread. The maps have no lock: methods that use them first call awaitAhead(), which
 * joins that thread.
 */
#include "engine/data/TemplateLibrary.h"

#include "engine/Log.h"
#include "engine/data/internal/TemplateParser.h"
#include "engine/internal/ContentName.h"
#include "engine/internal/JsonReader.h"

#include <algorithm>

namespace engine {
namespace {

using nlohmann::json;

void logFault(const std::string& line) {
    Log::fault(line);
}

// The parse ahead under way on this thread: its library and where its problems go.
struct ParseAhead {
    const TemplateLibrary* library = nullptr;
    std::vector<std::string>* problems = nullptr;
};
// Thread-local, so each thread sees only its own parse ahead: report() and awaitAhead() compare
// its library with `this` to tell whether the caller is that parse.
thread_local ParseAhead runningAhead;

// A readable JSON object with a "kind" text; anything else is reported here.
std::optional<json> readDocument(const TemplateLibrary& library, const std::filesystem::path& root,
                                 std::string_view name) {
    if (auto problem = internal::ContentName::problem(name)) {
        library.report(*problem);
        return std::nullopt;
    }
    std::string file = TemplateLibrary::fileLabel(name);
    auto read = internal::JsonReader::readFile(root / file, internal::JsonReader::dataFileLimits);
    if (read.failure == internal::JsonReader::Failure::Missing) {
        library.report(file + ": no such data file under " + root.string());
        return std::nullopt;
    }
    if (!read) {
        library.report(file + ": " + read.error);
        return std::nullopt;
    }
    json& document = *read.document;
    if (!document.is_object() || !document.contains("kind") || !document["kind"].is_string()) {
        library.report(file + ": expected a JSON object with a \"kind\" text");
        return std::nullopt;
    }
    return std::move(read.document);
}

} // namespace

TemplateLibrary::TemplateLibrary(std::filesystem::path contentRoot, Report report, References references)
    : root_(std::move(contentRoot)), report_(report ? std::move(report) : Report(logFault)),
      references_(references) {}

TemplateLibrary::~TemplateLibrary() {
    // A std::thread destroyed while joinable ends the program, and the parse still uses the
    // members.
    awaitAhead();
}

void TemplateLibrary::report(const std::string& line) const {
    if (runningAhead.library == this)
        runningAhead.problems->push_back(line);
    else
        report_(line);
}

// `problems` is held by reference, so it must live until the parse has ended.
void TemplateLibrary::parseAhead(std::function<void()> parse, std::vector<std::string>& problems,
                                 Ahead where) {
    // Assigning to a std::thread that is still joinable would end the program, so an earlier one
    // is joined first.
    awaitAhead();
    auto run = [this, parse = std::move(parse), &problems] {
        // The outer value is put back afterwards, so a parse run here inside another leaves that
        // one's problem list in place.
        const ParseAhead outer = runningAhead;
        runningAhead = {this, &problems};
        parse();
        runningAhead = outer;
    };
#ifdef KNOCKABOUT_NO_THREADS
    where = Ahead::Here;
#endif
    if (where == Ahead::Here)
        run();
    else
        ahead_ = std::thread(std::move(run));
}

void TemplateLibrary::awaitAhead() const {
    // The parse itself calls get() and the like; without the first test its thread would try to
    // join itself.
    if (runningAhead.library != this && ahead_.joinable())
        ahead_.join();
}

TemplateRef TemplateLibrary::reference(std::string_view name) {
    awaitAhead();
    // Set nodes do not move, and dropParsed() leaves this set alone, so the pointer stays good for
    // the library's life and equal names share one string.
    return TemplateRef{this, &*referenceNames_.emplace(name).first};
}

const Template* TemplateLibrary::referenced(const std::string& name) {
    awaitAhead();
    const Template* found = get(name);
    if (!found || found->kind() == Template::Kind::Template)
        return found;
    // emplace tells whether the name is new, so a scene used as a template many times is reported
    // once until dropParsed().
    if (scenesReferenced_.emplace(name).second)
        report(fileLabel(name) + ": is a scene, not a template");
    return nullptr;
}

const Template* TemplateRef::get() const {
    return name ? library->referenced(*name) : nullptr;
}

const std::string* TemplateRef::rootName() const {
    const Template* parsed = get();
    return parsed && !parsed->objects().empty() ? &parsed->objects().front().name : nullptr;
}

const Template* TemplateLibrary::get(std::string_view name) {
    awaitAhead();
    // A stored nullptr is a hit too: a file that failed is not read or reported again.
    if (auto found = templates_.find(name); found != templates_.end())
        return found->second.get();
    // A file enters templates_ only after its parse ends, so use inside itself has to be caught
    // through parsing_. This refusal is not stored.
    if (parsing(name)) {
        report(fileLabel(name) + ": is used inside itself");
        return nullptr;
    }
    // Each nested file parses inside the one that uses it, so the chain's length is bounded.
    if (parsing_.size() >= maxNestedFiles) {
        report(fileLabel(name) + ": templates nest more than " + std::to_string(maxNestedFiles) +
               " files deep here (" + parsing_.front() + " -> ... -> " + parsing_.back() + ")");
        return nullptr;
    }
    std::unique_ptr<Template> parsed = parseTemplate(name);
    return templates_.emplace(std::string(name), std::move(parsed)).first->second.get();
}

const std::vector<std::string>* TemplateLibrary::buildList(std::string_view name) {
    awaitAhead();
    auto found = buildLists_.find(name);
    if (found == buildLists_.end())
        found = buildLists_.emplace(std::string(name), parseBuildList(name)).first;
    return found->second ? &*found->second : nullptr;
}

void TemplateLibrary::dropParsed() {
    awaitAhead();
    // Pointers handed out by get() and buildList() end here; a TemplateRef holds a library and a
    // name and looks the template up again.
    templates_.clear();
    buildLists_.clear();
    scenesReferenced_.clear();
}

bool TemplateLibrary::exists(std::string_view name) const {
    std::error_code error;
    return !internal::ContentName::problem(name) &&
           std::filesystem::is_regular_file(root_ / fileLabel(name), error);
}

bool TemplateLibrary::parsing(std::string_view name) const {
    awaitAhead();
    return std::find(parsing_.begin(), parsing_.end(), name) != parsing_.end();
}

std::string TemplateLibrary::fileLabel(std::string_view name) {
    return std::string(name) + ".json";
}

std::unique_ptr<Template> TemplateLibrary::parseTemplate(std::string_view name) {
    std::optional<json> document = readDocument(*this, root_, name);
    // Counts attempts, failed reads included.
    ++parseCount_;
    if (!document)
        return nullptr;
    const std::string& kind = (*document)["kind"].get_ref<const std::string&>();
    if (kind != "scene" && kind != "template") {
        report(fileLabel(name) + ": expected kind \"scene\" or \"template\", not \"" + kind + "\"");
        return nullptr;
    }
    // The name is on the chain only while the parser runs, where nested get() calls find it.
    parsing_.emplace_back(name);
    TemplateParser parser(*this, std::string(name),
                          kind == "scene" ? Template::Kind::Scene : Template::Kind::Template);
    std::unique_ptr<Template> parsed = parser.parse(*document);
    parsing_.pop_back();
    return parsed;
}

std::optional<std::vector<std::string>> TemplateLibrary::parseBuildList(std::string_view name) {
    std::optional<json> document = readDocument(*this, root_, name);
    ++parseCount_;
    if (!document)
        return std::nullopt;
    std::string file = fileLabel(name);
    bool fits = true;
    auto problem = [&](const std::string& message) {
        report(file + ": " + message);
        fits = false;
    };
    for (auto entry = document->begin(); entry != document->end(); ++entry)
        if (entry.key() != "kind" && entry.key() != "scenes")
            problem("unknown key \"" + entry.key() + "\"");
    if ((*document)["kind"] != "build")
        problem("expected kind \"build\", not \"" + (*document)["kind"].get<std::string>() + "\"");
    // operator[] adds a null when the key is absent, which then fails the array test; the key loop
    // above has already run.
    const json& scenes = (*document)["scenes"];
    if (!scenes.is_array()) {
        problem("scenes: expected an array of scene names");
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const json& scene : scenes) {
        if (!scene.is_string())
            problem("scenes: expected a scene name, not " + internal::JsonReader::excerpt(scene));
        else if (!exists(scene.get<std::string>()))
            problem("scenes: no data file \"" + scene.get<std::string>() + "\"");
        else
            names.push_back(scene.get<std::string>());
    }
    // One bad entry drops the whole list: leaving it out would shift the build index of those
    // after it, as in ["a", 5, "b"], where "b" would move from 2 to 1.
    if (!fits)
        return std::nullopt;
    return names;
}

} // namespace engine
