// The stored session-record queue, read back as the backend client reads it at start-up. Only
// JsonFormError may come out; a queue it reads writes a text that reads back to the same queue.
#include <cstdint>
#include <string>

#include "backend/core/SentSessionDataContainer.h"
#include "engine/json/JsonUtility.h"
#include "tests/fuzz/FuzzSupport.h"

using ZantraGM::SentSessionDataContainer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    try {
        text = SentSessionDataContainer::FromLibraryJson(fuzzsupport::Text(data, size)).ToLibraryJson();
    } catch (const engine::JsonFormError&) {
        return 0;
    }
    std::string again;
    try {
        again = SentSessionDataContainer::FromLibraryJson(text).ToLibraryJson();
    } catch (const engine::JsonFormError&) {
        fuzzsupport::Require(false, "a written queue reads back");
    }
    fuzzsupport::Require(again == text, "a written queue reads back to the same queue");
    return 0;
}
