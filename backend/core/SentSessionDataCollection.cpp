#include "backend/core/SentSessionDataCollection.h"

#include <utility>

#include "backend/core/detail/SessionJson.h"
#include "engine/core/ProcessState.h"

namespace ZantraGM {
namespace {

SentSessionDataCollection& SharedEmpty() {
    // Nothing should ever add to it; a reset still empties it (keeping the list, which callers compare
    // against), so one test cannot leak into the next.
    static engine::ProcessLocal<SentSessionDataCollection> empty(
        [](SentSessionDataCollection& shared) { shared.impressionDataList->clear(); });
    return *empty;
}

}  // namespace

SentSessionDataCollection::SentSessionDataCollection(std::shared_ptr<List> list)
    : impressionDataList(list ? std::move(list) : std::make_shared<List>()) {}

const SentSessionDataCollection& SentSessionDataCollection::Empty() {
    return SharedEmpty();
}

bool SentSessionDataCollection::IsEmptyList(const std::shared_ptr<List>& list) {
    return list == SharedEmpty().impressionDataList;
}

std::string SentSessionDataCollection::ToEngineJson() const {
    return detail::CollectionToJson(*this, detail::SessionForm::Engine).dump();
}

SentSessionDataCollection SentSessionDataCollection::FromEngineJson(std::string_view text) {
    const auto root = JsonMembers::ParseObject(text, "session record collection");
    return detail::CollectionFromJson(root, detail::SessionForm::Engine);
}

}  // namespace ZantraGM
