// One run of the game: the same path for the window build and --headless.
#pragma once
#include "app/launch_options.h"

// Runs the game to its end; returns the process exit code (2 for a log file that is the
// preference store). A file-size limit (SIGXFSZ) is ignored, so it fails writes like a full disk.
int runGame(const LaunchOptions& options);
