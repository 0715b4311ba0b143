/*
 * Registers the engine's types and then the benchmarks' prop component with its editable fields,
 * all in one pass.
 */
#include "support/BenchProp.h"

#include "engine/EngineTypes.h"
#include "engine/TypeRegistry.h"

namespace bench_support {

void BenchProp::registerTypes() {
    // The lambda runs on the first call only, as a static's initialiser; later calls fall straight
    // through.
    static const bool registered = [] {
        engine::registerEngineTypes();
        engine::TypeRegistry::instance()
            .add<BenchProp>("BenchProp")
            .field("hits", &BenchProp::hits)
            .field("mass", &BenchProp::mass)
            .field("breakable", &BenchProp::breakable)
            .field("label", &BenchProp::label)
            .field("offset", &BenchProp::offset)
            .field("target", &BenchProp::target);
        return true;
    }();
    (void)registered;
}

} // namespace bench_support
