/*
 * Turns parsed templates into live objects and caches which template belongs to each build index.
 * buildScene() takes its template from scene(), which uses a result of resolveAhead() if there is
 * one and otherwise resolves on the spot; create() then makes the objects and applies their
 * fields. For reuse, stillFits() compares existing objects with the definitions and reinstate()
 * writes the definitions into them again. The resolving may run on another thread that writes into
 * this source, so methods that touch the same state wait for it first.
 */
#include "engine/data/DataSceneSource.h"

#include "engine/TypeRegistry.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateLibrary.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::string_view buildListName = "build";

// The objects of the instance being made, by slot; a value's references count from its slot base.
class SlotLinks final : public InstanceLinks {
public:
    // Keeps only a pointer to the caller's array, which must outlive the links and must not be
    // reallocated while they are in use.
    explicit SlotLinks(std::span<SceneObject* const> created) : created_(created.data()) {}
    void countFrom(int slotBase) { base_ = slotBase; }
    // With a slot base of 4, a reference to slot 2 gives entry 6 of the instance.
    SceneObject* object(int slot) const override { return created_[base_ + slot]; }

private:
    SceneObject* const* created_;
    int base_ = 0;
};

// A reused object may have turned; a new one stands unturned already.
void shape(SceneObject& object, const ObjectDefinition& definition) {
    object.tag = definition.tag;
    object.layer = definition.layer;
    object.pose.setLocalPosition(definition.position);
    if (definition.rotationDegrees != glm::vec3(0.0f))
        object.pose.setLocalEulerDegrees(definition.rotationDegrees);
    else if (object.pose.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
        object.pose.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object.pose.setLocalScale(definition.scale);
    // This only switches objects off; a definition that is active changes nothing here.
    if (!definition.active)
        object.setActive(false);
}

void applyFields(const ComponentDefinition& definition, Component& target, SlotLinks& links) {
    for (const FieldSetting& setting : definition.fields) {
        // Each setting carries its own base and the links are shared by all components, so the
        // base must be set before every apply.
        links.countFrom(setting.slotBase);
        setting.value->apply(target, links);
    }
}

} // namespace

DataSceneSource::DataSceneSource(TemplateLibrary& library) : library_(library) {}

bool DataSceneSource::buildScene(Host& world, int buildIndex) {
    const Template* source = scene(buildIndex);
    if (!source)
        return false;
    create(world, *source, nullptr);
    return true;
}

SceneObject* DataSceneSource::instantiate(Host& world, const Template& source, SceneObject* parent) {
    // A template without objects gives no roots and therefore null.
    std::vector<SceneObject*> roots = create(world, source, parent);
    return roots.empty() ? nullptr : roots.front();
}

DataSceneSource::~DataSceneSource() {
    // The task started by resolveAhead() holds this source and a reference into ahead_, so neither
    // may go away while it runs.
    library_.awaitAhead();
}

void DataSceneSource::resolveAhead(int buildIndex, TemplateLibrary::Ahead where) {
    // An earlier task may still be writing scenes_, buildListRead_ or this very entry, so it has
    // to finish before the entry is reset and a new task starts.
    library_.awaitAhead();
    Ahead& ahead = ahead_[buildIndex];
    ahead = Ahead{nullptr, {}, where};
    library_.parseAhead([this, buildIndex, &ahead] { ahead.scene = resolve(buildIndex); }, ahead.problems,
                        where);
}

void DataSceneSource::dropResolved() {
    // Waits first because a running task writes to what is cleared below. Resetting buildListRead_
    // makes the next resolve() read the build list again and size scenes_ anew.
    library_.awaitAhead();
    ahead_.clear();
    scenes_.clear();
    buildListRead_ = false;
}

// A scene resolved here ahead needs nothing of the library, so it does not wait for a thread that is
// resolving another one.
const Template* DataSceneSource::scene(int buildIndex) {
    const auto ahead = ahead_.find(buildIndex);
    if (ahead == ahead_.end()) {
        // resolve() uses the library and scenes_, which a running task may be using too.
        library_.awaitAhead();
        return resolve(buildIndex);
    }
    // The entry may still be being filled by its thread, so its problems and scene can be read
    // only after the wait.
    if (ahead->second.where == TemplateLibrary::Ahead::OnOwnThread)
        library_.awaitAhead();
    for (const std::string& problem : ahead->second.problems)
        library_.report(problem);
    const Template* resolved = ahead->second.scene;
    // The result is used up by one build; a later build of the same index finds the template in
    // scenes_ through resolve().
    ahead_.erase(ahead);
    return resolved;
}

// Returns the cached scene of the index or looks it up. Failures are not cached, so a scene that
// could not be resolved is tried again at the next request.
const Template* DataSceneSource::resolve(int buildIndex) {
    if (!buildListRead_) {
        // Set before the lookup, so a missing list is asked for once; scenes_ then stays empty and
        // each index fails the range test below.
        buildListRead_ = true;
        if (const std::vector<std::string>* names = library_.buildList(buildListName))
            scenes_.assign(names->size(), nullptr);
    }
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        library_.report(TemplateLibrary::fileLabel(buildListName) + ": there is no scene with build index " +
                        std::to_string(buildIndex));
        return nullptr;
    }
    // A reference to the cache slot, so that the assignment below fills scenes_.
    const Template*& resolved = scenes_[buildIndex];
    if (!resolved) {
        // The list can be dereferenced here because scenes_ has entries only if the list was
        // found.
        const std::string& name = (*library_.buildList(buildListName))[buildIndex];
        const Template* found = library_.get(name);
        // A null result takes the else branch and leaves the slot null without a second message.
        if (found && found->kind() != Template::Kind::Scene)
            library_.report(TemplateLibrary::fileLabel(name) + ": is a template, not a scene");
        else
            resolved = found;
    }
    return resolved;
}

// Objects first, then every field: a field may refer to any object or component of the instance.
// The construction keeps callbacks back until everything is set.
std::vector<SceneObject*> DataSceneSource::create(Host& world, const Template& source, SceneObject* parent) {
    const std::vector<ObjectDefinition>& definitions = source.objects();
    std::vector<SceneObject*> created;
    created.reserve(definitions.size());
    std::vector<Component*> components;
    components.reserve(source.componentCount());
    std::vector<SceneObject*> roots;

    world.beginConstruction();
    for (const ObjectDefinition& definition : definitions) {
        bool isRoot = definition.parent < 0;
        // A parent must stand before its children in the definitions: an object with parent 2
        // reads created[2], which has to exist by then.
        SceneObject& object =
            world.createObject(definition.name, isRoot ? parent : created[definition.parent]);
        shape(object, definition);
        for (const ComponentDefinition& component : definition.components) {
            const ComponentType& type = *component.type;
            Component* added = object.addComponent(type.create(), &type, type.ticks());
            if (!component.enabled)
                added->setEnabled(false);
            // Collected in definition order, the same order in which the second pass walks them.
            components.push_back(added);
        }
        created.push_back(&object);
        if (isRoot)
            roots.push_back(&object);
    }

    SlotLinks links(created);
    // Steps through the flat list in time with the nested loops below; if their order differed
    // from the first pass, fields would land on the wrong components.
    Component* const* next = components.data();
    for (const ObjectDefinition& definition : definitions)
        for (const ComponentDefinition& component : definition.components)
            applyFields(component, **next++, links);
    world.endConstruction(roots);
    return roots;
}

size_t DataSceneSource::objectCount(const Template& source) const {
    return source.objects().size();
}

// Tells whether the objects still have the shape of the template, so that reinstate() can pair
// them by position. A null slot, a changed parent, an added or missing child, or a different
// component list makes it false. The parent of a root is not compared.
bool DataSceneSource::stillFits(const Template& source, std::span<SceneObject* const> slots) const {
    const std::vector<ObjectDefinition>& definitions = source.objects();
    if (slots.size() != definitions.size())
        return false;
    for (size_t slot = 0; slot < definitions.size(); ++slot) {
        const ObjectDefinition& definition = definitions[slot];
        const SceneObject* object = slots[slot];
        if (!object || (definition.parent >= 0 && object->parent() != slots[definition.parent]))
            return false;
        // Counts the children the template gives this object; with 2 defined and a third attached
        // since, childCount() is 3 and the instance no longer fits.
        auto children =
            std::count_if(definitions.begin(), definitions.end(),
                          [&](const ObjectDefinition& other) { return other.parent == int(slot); });
        const auto& components = object->components();
        if (object->childCount() != size_t(children) || components.size() != definition.components.size())
            return false;
        // Types are compared position by position, so the same components in another order do not
        // fit.
        for (size_t i = 0; i < components.size(); ++i)
            if (components[i]->type() != definition.components[i].type ||
                !components[i]->type()->resettable())
                return false;
    }
    return true;
}

// The objects are already in place and their components reset; fields go in as for a new instance.
void DataSceneSource::reinstate(const Template& source, std::span<SceneObject* const> slots) {
    const std::vector<ObjectDefinition>& definitions = source.objects();
    for (size_t slot = 0; slot < definitions.size(); ++slot) {
        SceneObject& object = *slots[slot];
        object.name = definitions[slot].name;
        shape(object, definitions[slot]);
        for (size_t i = 0; i < definitions[slot].components.size(); ++i)
            if (!definitions[slot].components[i].enabled)
                object.components()[i]->setEnabled(false);
    }
    // Fields are applied in a second pass, after each object has its name, pose and flags back, as
    // create() does.
    SlotLinks links(slots);
    for (size_t slot = 0; slot < definitions.size(); ++slot)
        for (size_t i = 0; i < definitions[slot].components.size(); ++i)
            applyFields(definitions[slot].components[i], *slots[slot]->components()[i], links);
}

} // namespace engine
