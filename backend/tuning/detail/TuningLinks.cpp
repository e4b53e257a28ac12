/*
 * Holds one process-local pair of callbacks and builds tracker requests from what they return,
 * asking them again on each call rather than caching a result.
 */
#include "backend/tuning/detail/TuningLinks.h"

#include <utility>

#include "engine/core/ProcessState.h"

namespace ZantraGM::tuningdetail {
namespace {
ClientLinks& Links() {
    static engine::ProcessLocal<ClientLinks> links;
    return *links;
}
}  // namespace

void SetClientLinks(ClientLinks links) {
    // Replaces both callbacks together, so one left empty in the argument also clears its
    // predecessor.
    Links() = std::move(links);
}

const ZanGmConfig* Config() {
    const auto& links = Links();
    return links.Config ? links.Config() : nullptr;
}

platform::HttpForm CreateRequest(const ZanGmConfig& config) {
    return ZanGmRequests::CreateRequest(config.SecretKey(), config.GameId());
}

std::shared_ptr<platform::HttpRequest> CreatePost(const TrackerPath& path, const platform::HttpForm& form) {
    const auto& links = Links();
    // Calling an empty std::function throws, so an unset TrackerUrl yields an empty base address
    // instead.
    return ZanGmRequests::CreatePost(links.TrackerUrl ? links.TrackerUrl() : std::string(), path, form);
}

}  // namespace ZantraGM::tuningdetail
