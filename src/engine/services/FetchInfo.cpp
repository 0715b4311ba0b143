/*
 * Names fetch statuses and failure reasons with the enumerators' own spelling; a value outside the
 * enumerators gets the name of the matching FetchInfo default, "Pending" or "None".
 */
#include "engine/services/FetchInfo.h"

namespace engine::services {

std::string_view fetchStatusName(FetchStatus status) {
    switch (status) {
    case FetchStatus::Success:
        return "Success";
    case FetchStatus::Failure:
        return "Failure";
    case FetchStatus::Pending:
        return "Pending";
    }
    return "Pending";
}

std::string_view fetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
    case FetchFailureReason::None:
        return "None";
    case FetchFailureReason::Throttled:
        return "Throttled";
    case FetchFailureReason::Error:
        return "Error";
    case FetchFailureReason::Invalid:
        return "Invalid";
    }
    return "None";
}

} // namespace engine::services
