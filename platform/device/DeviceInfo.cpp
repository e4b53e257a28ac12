/*
 * Builds the operating-system and device-model texts from Linux system files and uname. A file
 * that cannot be opened, or a field that is not there, reads as an empty string, and that
 * emptiness is what moves the search on to the next source. The default service returns a scripted
 * text if it has one and otherwise reads the system afresh on each call.
 */
#include "platform/device/DeviceInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/ServiceSlot.h"

namespace platform {
namespace {
using Slot = detail::ServiceSlot<DeviceInfo, DefaultDeviceInfo>;

std::string Trimmed(std::string text) {
    // Device-tree strings end in a NUL.
    while (!text.empty() && (text.back() == '\0' || std::isspace(static_cast<unsigned char>(text.back()))))
        text.pop_back();
    // If nothing is left after the loop above, start stays 0 and the result is empty.
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    return text.substr(start);
}

std::string ReadTrimmed(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return Trimmed(text.str());
}

// PRETTY_NAME of an os-release file, without its quotes.
std::string PrettyName(const char* path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 can match only at the start of the line, so it serves as a prefix
        // test.
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // The prefix is 12 characters long.
        std::string value = Trimmed(line.substr(12));
        // One pair of quotes goes, and only if both ends carry the same one. The size test keeps a
        // lone quote from counting as both ends, which would make the length below wrap around.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return {};
}
}  // namespace

DeviceInfo& DeviceInfo::Get() {
    return Slot::Get();
}
void DeviceInfo::Install(std::shared_ptr<DeviceInfo> info) {
    Slot::Install(std::move(info));
}

DefaultDeviceInfo& DefaultDeviceInfo::Instance() {
    return Slot::DefaultInstance();
}

std::string DefaultDeviceInfo::OperatingSystem() {
    // Counts scripted answers as well as real readings.
    ++reads_;
    return os_ ? *os_ : ReadSystemOperatingSystem();
}

std::string DefaultDeviceInfo::DeviceModel() {
    ++reads_;
    return model_ ? *model_ : ReadSystemDeviceModel();
}

std::string ReadSystemOperatingSystem() {
    std::string name = PrettyName("/etc/os-release");
    if (name.empty()) name = PrettyName("/usr/lib/os-release");
    utsname u{};
    std::string kernel;
    if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
    // With both parts the kernel text goes in brackets after the name; a part on its own is
    // returned without them.
    if (name.empty()) return kernel;
    if (kernel.empty()) return name;
    return name + " (" + kernel + ")";
}

std::string ReadSystemDeviceModel() {
    std::string vendor = ReadTrimmed("/sys/class/dmi/id/sys_vendor");
    std::string product = ReadTrimmed("/sys/class/dmi/id/product_name");
    // A vendor without a product is not enough and falls through to the device tree.
    if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
    std::string tree = ReadTrimmed("/sys/firmware/devicetree/base/model");
    if (!tree.empty()) return tree;
    utsname u{};
    if (uname(&u) == 0) return u.machine;
    return {};
}

}  // namespace platform
