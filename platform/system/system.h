// What the game asks of the machine it runs on: a stable identifier for naming the player, the
// OS language for the first choice of text language, where the running program's file is (so
// an installed copy finds the data installed beside it), opening a web page in the system
// browser, and how much memory the process holds (for soak runs).
// Owns: those questions.
// Uses: platform/core (the result type), OpenSSL's SHA-256, /etc/machine-id, /proc/self/exe,
// /proc/self/statm and the locale environment (read), and the desktop's opener (xdg-open),
// started as a program with its own argument list, never through a shell.
// Never touches: anything to write; it never hands out the raw machine id.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace platform {

// The identifier of a machine without a machine id (missing, empty or blank file): the hash of
// an empty id, shared by every such machine.
inline constexpr std::string_view kFallbackDeviceIdentifier =
    "05e50a7bbb122ff7ccab6435af09234e2988df98af5f2053f3909efeb49d7a68";

// This machine's identifier, from /etc/machine-id: 64 lower-case hex digits, stable across runs.
std::string deviceUniqueIdentifier();
// The identifier for the machine id held in machineIdFile; the fallback when it cannot be read.
std::string deviceUniqueIdentifierFromFile(const std::filesystem::path& machineIdFile);
// SHA-256 of "scopehunt-device:" + machineId with surrounding whitespace trimmed, in hex.
std::string deviceUniqueIdentifierFrom(std::string_view machineId);

// The OS language's English name ("English", "ChineseSimplified"... or "Unknown"), from the
// first non-empty of LC_ALL, LC_MESSAGES and LANG.
std::string osLanguageName();
// The English language name for a locale such as "en_US.UTF-8", "pt-BR" or "sr@latin".
std::string languageNameFromLocale(std::string_view locale);

// The running program's own file, symbolic links resolved (from /proc/self/exe); none when the
// system does not say.
std::optional<std::filesystem::path> executableFile();

// This process's resident memory in bytes (/proc/self/statm); 0 where the system does not say.
std::size_t residentMemoryBytes();

// Whether `address` may be handed to the browser: https only, with a host, no spaces or
// control bytes, and at most 2048 bytes; the failure says why.
Status checkBrowserAddress(std::string_view address);
// Opens `address` in the system browser by starting `opener` with the address as its one
// argument (no shell sees it); does not wait for the browser. Refused addresses start nothing.
Status openInBrowser(std::string_view address, const std::string& opener = "xdg-open");

}  // namespace platform
