// platform/core — the engine seam the game is written against.
// Owns: scene objects and transforms, components and their hooks, the frame order, clocks,
// waiting routines, named messages, the component registry, scene and template loading,
// handles that go stale safely, the log and the random generator.
// Costs follow what is asked for, not the world's size: hook passes visit only components
// that override the hook, finding by type visits only that type's components, removal is
// O(1), and world poses are kept until the transform or one above it changes.
// Uses: platform/prefs (the preference store every engine has), platform/system, for device
// services; nlohmann-json (only inside the .cpp files of this folder: the scene loader and the
// scene-data view).
// Never touches: windows, GPU, audio devices, physics libraries (those systems plug in
// through EngineSystem), nor any game rule.
#pragma once
#include "platform/core/control_scheme.h"
#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/result.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
