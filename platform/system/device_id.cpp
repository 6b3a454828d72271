#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <iterator>

#include "platform/system/system.h"

namespace platform {
namespace {

std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

std::string hex(const unsigned char* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0x0f];
    }
    return out;
}

}  // namespace

std::string deviceUniqueIdentifierFrom(std::string_view machineId) {
    // The prefix keeps our identifier apart from anything else derived from the same machine id,
    // and the hash keeps the machine id itself out of player names and logs.
    const std::string input = "scopehunt-device:" + std::string(trimmed(machineId));
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_Digest(input.data(), input.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1)
        return std::string(kFallbackDeviceIdentifier);
    return hex(digest.data(), size);
}

std::string deviceUniqueIdentifierFromFile(const std::filesystem::path& machineIdFile) {
    std::ifstream in(machineIdFile, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return deviceUniqueIdentifierFrom(content);
}

std::string deviceUniqueIdentifier() {
    return deviceUniqueIdentifierFromFile("/etc/machine-id");
}

}  // namespace platform
