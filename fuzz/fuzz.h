// fuzz/ — libFuzzer targets for everything the game reads from outside: the stored record
// (Base64, Triple DES, JSON, record), scene and template files, images, and the remote
// sheet's cell lookup. Each target file defines LLVMFuzzerTestOneInput only. Built with clang
// and SCOPEHUNT_FUZZ (the "fuzz" preset, scripts/fuzz SECONDS) they link libFuzzer; otherwise
// replay_main.cpp turns each into a plain program that runs the files it is given, which is
// how the tests run every seed (corpus/) and every regression file (regressions/) through
// every target.
// Uses: the game and platform libraries, like the game itself. Never touches: the player's data.
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A check that must hold for every input: aborts (the fuzzer reports a crash) when it does not.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) __builtin_trap(); \
    } while (0)
