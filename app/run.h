// One run of the game: the same path for the window build and --headless.
#pragma once
#include "app/launch_options.h"

// Runs the game to its end; returns the process exit code.
int runGame(const LaunchOptions& options);
