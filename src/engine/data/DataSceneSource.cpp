#include "engine/data/DataSceneSource.h"

#include "engine/TypeRegistry.h"
#include "engine/data/Template.h"
#include "engine/data/TemplateLibrary.h"

namespace engine {
namespace {

constexpr std::string_view buildListName = "build";

// The objects of the instance being made, by slot; a value's references count from its slot base.
class SlotLinks final : public InstanceLinks {
public:
    explicit SlotLinks(const std::vector<SceneObject*>& created) : created_(created.data()) {}
    void countFrom(int slotBase) { base_ = slotBase; }
    SceneObject* object(int slot) const override { return created_[base_ + slot]; }

private:
    SceneObject* const* created_;
    int base_ = 0;
};

void shape(SceneObject& object, const ObjectDefinition& definition) {
    object.tag = definition.tag;
    object.layer = definition.layer;
    object.pose.setLocalPosition(definition.position);
    if (definition.rotationDegrees != glm::vec3(0.0f))
        object.pose.setLocalEulerDegrees(definition.rotationDegrees);
    object.pose.setLocalScale(definition.scale);
    if (!definition.active)
        object.setActive(false);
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
    std::vector<SceneObject*> roots = create(world, source, parent);
    return roots.empty() ? nullptr : roots.front();
}

void DataSceneSource::dropResolved() {
    scenes_.clear();
    buildListRead_ = false;
}

const Template* DataSceneSource::scene(int buildIndex) {
    if (!buildListRead_) {
        buildListRead_ = true;
        if (const std::vector<std::string>* names = library_.buildList(buildListName))
            scenes_.assign(names->size(), nullptr);
    }
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        library_.report(TemplateLibrary::fileLabel(buildListName) + ": there is no scene with build index " +
                        std::to_string(buildIndex));
        return nullptr;
    }
    const Template*& resolved = scenes_[buildIndex];
    if (!resolved) {
        const std::string& name = (*library_.buildList(buildListName))[buildIndex];
        const Template* found = library_.get(name);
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
        SceneObject& object =
            world.createObject(definition.name, isRoot ? parent : created[definition.parent]);
        shape(object, definition);
        for (const ComponentDefinition& component : definition.components) {
            const ComponentType& type = *component.type;
            Component* added = object.addComponent(type.create(), &type, type.ticks());
            if (!component.enabled)
                added->setEnabled(false);
            components.push_back(added);
        }
        created.push_back(&object);
        if (isRoot)
            roots.push_back(&object);
    }

    SlotLinks links(created);
    Component* const* next = components.data();
    for (const ObjectDefinition& definition : definitions)
        for (const ComponentDefinition& component : definition.components) {
            Component& target = **next++;
            for (const FieldSetting& setting : component.fields) {
                links.countFrom(setting.slotBase);
                setting.value->apply(target, links);
            }
        }
    world.endConstruction(roots);
    return roots;
}

} // namespace engine
