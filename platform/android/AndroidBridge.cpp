/*
 * Stands in for the Android side on a desktop: haptic and vibration calls are only recorded, and
 * secure settings come from scripted values. An unscripted android_id is derived instead, with
 * ReadMachineId supplying the key and DeriveDeviceId mixing in the application identifier.
 */
#include "platform/android/AndroidBridge.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<AndroidBridge, DefaultAndroidBridge>;

// Cuts the tail first, so a text of nothing but blanks is already empty when the second loop
// starts. The casts are needed because isspace is undefined for negative char values.
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

// A file that cannot be opened gives an empty string, just as a blank first line does, so
// ReadMachineId treats both as a reason to try its next source.
std::string FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return Trimmed(line);
}
}  // namespace

AndroidBridge& AndroidBridge::Get() {
    return Slot::Get();
}
void AndroidBridge::Install(std::shared_ptr<AndroidBridge> bridge) {
    Slot::Install(std::move(bridge));
}

DefaultAndroidBridge& DefaultAndroidBridge::Instance() {
    return Slot::DefaultInstance();
}

bool DefaultAndroidBridge::PerformHapticFeedback(int feedbackConstant) {
    haptics_.push_back(feedbackConstant);
    return true;
}

void DefaultAndroidBridge::Vibrate() {
    ++vibrations_;
}

std::string DefaultAndroidBridge::GetSecureSetting(const std::string& name) {
    reads_.push_back(name);
    // A scripted value wins even when it is empty, and the machine id is then not read.
    if (auto it = scripted_.find(name); it != scripted_.end()) return it->second;
    if (name == "android_id") {
        std::string machine = ReadMachineId();
        // Without this test, all machines lacking an id would share one key and so get the same
        // device id for an application.
        return machine.empty() ? std::string() : DeriveDeviceId(machine, engine::Application::Identifier());
    }
    return {};
}

std::string DeriveDeviceId(std::string_view machineId, std::string_view applicationId) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()),
              reinterpret_cast<const unsigned char*>(applicationId.data()), applicationId.size(), digest,
              &size) ||
        size < 8)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    // Eight digest bytes give 16 digits, high half first: a byte 0x3a appends '3' and then 'a'.
    for (int i = 0; i < 8; ++i) {
        id += kHex[digest[i] >> 4];
        id += kHex[digest[i] & 0xf];
    }
    return id;
}

std::string ReadMachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string id = FirstLine(path);
        if (!id.empty()) return id;
    }
    // The buffer starts zeroed and its last byte is withheld from gethostname, so the name stays
    // terminated even if it is cut short.
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) == 0) return Trimmed(host);
    return {};
}

}  // namespace platform
