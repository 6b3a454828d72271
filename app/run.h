// One run of the game: the same path for the window build and --headless.
#pragma once
#include <functional>

#include "app/launch_options.h"
#include "platform/core/core.h"

// Runs the game to its end; returns the process exit code (2 for a log file that is the
// preference store). A file-size limit (SIGXFSZ) is ignored, so it fails writes like a full disk.
// `atEnd`, when given, sees the engine after its last frame, before it quits (tests read the
// hunt there: the hunt's state goes with its engine).
int runGame(const LaunchOptions& options, const std::function<void(platform::Engine&)>& atEnd = {});
