/*
 * Passes the placement on to whichever overlay the concrete directory returns from overlay().
 */
#include "engine/services/ServiceDirectory.h"

#include "engine/services/ServiceOverlay.h"

namespace engine::services {

void ServiceDirectory::namePlacement(std::string_view placement) {
    overlay().namePlacement(placement);
}

} // namespace engine::services
