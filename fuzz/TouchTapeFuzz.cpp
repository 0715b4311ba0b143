// Touch tapes: any bytes give a replayer or an error naming the file; a replayer that loads is
// played over its frames on a screen of another size.
#include "FuzzFile.h"
#include "engine/input/TouchTape.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFile file("tape.jsonl");
    std::string error;
    const auto replayer = engine::TouchReplayer::load(file.write(data, size), error);
    if (!replayer && error.find(file.directory().string()) != 0)
        std::abort();
    if (replayer)
        for (long frame = 0; frame < 64; ++frame)
            replayer->frameTouches(frame, {}, glm::vec2(540.0f, 960.0f));
    return 0;
}
