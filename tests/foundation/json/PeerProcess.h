#pragma once

#include <string>
#include <vector>

#include "foundation/json/JsonDiffPatch.h"

namespace jsontest {

// Runs the reference peer (tests/peer/delta-peer.mjs under node) once over a batch of requests and
// returns its answers in order. Throws std::runtime_error with the reason when the peer cannot run.
std::vector<foundation::json::Json> RunPeer(const std::vector<foundation::json::Json>& requests);

}  // namespace jsontest
