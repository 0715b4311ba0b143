/*
 * Takes over the parsed objects and sums their components once, so that componentCount() need not
 * walk them.
 */
#include "engine/data/Template.h"

namespace engine {

Template::Template(std::string name, Kind kind, std::vector<ObjectDefinition> objects)
    : name_(std::move(name)), kind_(kind), objects_(std::move(objects)) {
    for (const ObjectDefinition& object : objects_)
        componentCount_ += object.components.size();
}

} // namespace engine
