#pragma once

namespace engine::services {

// How much of the call records a stand-in keeps: the records file is set aside as
// "<service>.1.jsonl" (replacing an earlier one) once it reaches `maxFileBytes`, and memory keeps
// only the latest `keptInMemory` records. Records reach the file only while its file system has
// more than `reservedFreeBytes` free, so they never take the space the store needs to save.
struct RecordLimits {
    int maxFileBytes = 8 << 20;
    int keptInMemory = 1000;
    long long reservedFreeBytes = 1 << 20;
};

} // namespace engine::services
