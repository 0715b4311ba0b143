// The data loader: any bytes as a scene or template file beside copies of the shipped content, so
// that nested templates and references have real files to reach.
#include "FuzzFile.h"
#include "app/GameTypes.h"
#include "engine/Log.h"
#include "engine/data/TemplateLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzFile file("fuzz.json");
    static const bool prepared = [] {
        app::registerGameTypes();
        engine::Log::setEnabled(false);
        std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, file.directory(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::skip_existing);
        return true;
    }();
    (void)prepared;
    file.write(data, size);
    for (const auto references :
         {engine::TemplateLibrary::References::AtOnce, engine::TemplateLibrary::References::OnFirstUse}) {
        engine::TemplateLibrary library(
            file.directory(), [](const std::string&) {}, references);
        library.get("fuzz");
    }
    return 0;
}
