// platform/render — what the player sees: cameras, meshes, terrains, sprites, particle
// effects, lights, fog, sky and lightmaps, textures from image files or made in code, the
// renderer system that gathers them into per-camera draw lists each frame (from its own list
// of the shown renderers, whose draw items it keeps while they neither change nor move;
// meshes out of a camera's view left out, the rest grouped so each mesh and look is one
// instanced draw), and
// the screen layers (UI and GUI overlay draw lists) drawn over them, the UI's glyphs, small
// images and plain colour from one atlas texture so a screen is few batches. Draw calls and the
// texture pixels sent to the GPU (only the changed area of a texture changed by area) are
// counted by every backend, the null one included.
// Uses: platform/core, platform/ui's draw list and font (plain data and text metrics),
// libpng and libjpeg-turbo (texture_codec.cpp only: PNG and JPEG, nothing else), stb_truetype (ui_atlas.cpp only) and OpenGL 3.3
// core / GLES 3.0 (only inside the GPU backend, gl_backend.cpp).
// Never touches: the window, input or audio devices (platform/window owns the GL context and
// hands the renderer its GPU backend), physics, or any game rule.
#pragma once
#include "platform/render/camera.h"
#include "platform/render/frame.h"
#include "platform/render/ui_atlas.h"
#include "platform/render/material.h"
#include "platform/render/matrix.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/render/renderers.h"
#include "platform/render/screen.h"
#include "platform/render/screen_frame.h"
#include "platform/render/terrain.h"
#include "platform/render/texture.h"
