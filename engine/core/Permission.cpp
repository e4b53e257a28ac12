/*
 * Appends each requested permission name to one process-wide list, repeats included; Requested
 * hands out that same list by reference, and ProcessState::ResetAll empties it.
 */
#include "engine/core/Permission.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {
std::vector<std::string>& RequestedList() {
    static ProcessLocal<std::vector<std::string>> requested;
    return *requested;
}
}  // namespace

void Permission::RequestUserPermission(const std::string& permission) {
    RequestedList().push_back(permission);
}

const std::vector<std::string>& Permission::Requested() {
    return RequestedList();
}

}  // namespace engine
