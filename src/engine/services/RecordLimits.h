#pragma once

namespace engine::services {

// How much of the call records a stand-in keeps: the records file is set aside as
// "<service>.1.jsonl" (replacing an earlier one) once it reaches `maxFileBytes`, and memory keeps
// only the latest `keptInMemory` records.
struct RecordLimits {
    int maxFileBytes = 8 << 20;
    int keptInMemory = 1000;
};

} // namespace engine::services
