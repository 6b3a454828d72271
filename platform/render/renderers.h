// The components that put things on screen: meshes, terrains, sprites and the scene's
// lights and settings. All of them are plain data plus pure logic, so they load and behave
// the same in headless runs, where nothing is drawn.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/render/material.h"
#include "platform/render/matrix.h"
#include "platform/render/mesh.h"
#include "platform/render/terrain.h"

namespace platform {

class Renderer;

// What every renderer shares: shown while enabled, painted with its own material.
class RendererComponent : public Component {
public:
    // Which of the renderer's ways of drawing a renderer takes; asked of thousands of
    // renderers a frame, so it is a virtual call rather than a cast per kind.
    enum class Kind { Other, Mesh, Terrain, Sprite, Particles };
    virtual Kind renderKind() const { return Kind::Other; }

    Material material;
    int sortingOrder = 0;  // sprites and particles: higher draws over lower

    static void describe(TypeBuilder<RendererComponent>& t);

    // Changes this renderer's colour only.
    void setColor(Color c) { material.color = c; }
    Color color() const { return material.color; }
    void setMaterial(const Material& m) { material = m; }

private:
    friend class Renderer;
    // The world bounds drawn last, the transform version and mesh (by serial) they were made
    // for (version 0: none yet), so a renderer that did not move is not worked out again.
    std::uint64_t drawnVersion_ = 0;
    std::uint64_t drawnMesh_ = 0;
    std::uint32_t drawnLook_ = UINT32_MAX;  // its look's id in the renderer's list, last frame
    Vec3 drawnCentre_;
    float drawnRadius_ = 0;
};

// Laid out by use: what the renderer reads of it each frame sits together, ahead of the
// triangle lists it reads only when the mesh changes.
class MeshRenderer : public RendererComponent {
public:
    std::string mesh = "box";     // a primitive name, or "triangles" with the two lists below

private:
    std::string resolvedFor_;
    std::shared_ptr<const MeshData> data_;
    bool custom_ = false;

public:
    int lightmapIndex = -1;       // entry of the scene's lightmap list; -1 for live lighting
    Vec2 lightmapScale{1, 1};     // lightmap coordinates = mesh coordinates x scale + offset
    Vec2 lightmapOffset{0, 0};
    std::vector<Vec3> points;     // corners of a triangle mesh
    std::vector<int> triangles;   // index triples, clockwise seen from the front

    static void describe(TypeBuilder<MeshRenderer>& t);
    Kind renderKind() const override { return Kind::Mesh; }

    // Replaces the mesh with one made in code.
    void setMesh(std::shared_ptr<const MeshData> data);
    // The mesh to draw (primitives shared through `renderer`), or null when the data is bad
    // (said once in the log); made again only when `mesh` names another kind.
    const MeshData* resolveMesh(Renderer& renderer);
};

// A heightmap terrain with its corner at the object's position, coloured by height.
class TerrainRenderer : public RendererComponent {
public:
    Vec3 size{200, 20, 200};      // x and z extent, y the height of a sample of 1
    int resolution = 64;          // cells per side
    std::vector<float> heights;   // (resolution+1)^2 samples 0..1, rows along z; empty: rolling hills
    int seed = 1;                 // the hills made when `heights` is empty
    Color lowColor{0.30f, 0.45f, 0.20f};
    Color highColor{0.55f, 0.50f, 0.40f};

    static void describe(TypeBuilder<TerrainRenderer>& t);
    Kind renderKind() const override { return Kind::Terrain; }

    const TerrainData& data();
    // World height of the ground below a world point (the nearest edge outside the terrain).
    float heightAt(Vec3 world);
    const MeshData* resolveMesh();

private:
    void rebuild();
    TerrainData data_;
    std::shared_ptr<const MeshData> mesh_;
    bool built_ = false;
};

// A textured quad facing -z of its object, sized by the texture (pixelsPerUnit) or by `size`.
class SpriteRenderer : public RendererComponent {
public:
    Vec2 size{0, 0};              // world units; zero: texture pixels / pixelsPerUnit
    float pixelsPerUnit = 100;
    bool flipX = false;

    static void describe(TypeBuilder<SpriteRenderer>& t);
    Kind renderKind() const override { return Kind::Sprite; }
};

class Light : public Component {
public:
    std::string kind = "directional";  // "directional" (the sun, shining along forward) or "point"
    Color color = Color::white();
    float intensity = 1;
    float range = 10;                  // point lights: no light past this distance

    static void describe(TypeBuilder<Light>& t);
    bool isPoint() const { return kind == "point"; }
};

// The scene's look: ambient light, distance fog, the sky gradient and the lightmap list.
class RenderSettings : public Component {
public:
    Color ambient{0.45f, 0.48f, 0.55f};
    bool fog = true;
    Color fogColor{0.70f, 0.78f, 0.85f};
    float fogStart = 60;
    float fogEnd = 700;
    Color skyTop{0.25f, 0.45f, 0.80f};
    Color skyHorizon{0.75f, 0.82f, 0.90f};
    Color skyBottom{0.40f, 0.42f, 0.40f};
    std::vector<std::string> lightmaps;  // stored textures, indexed by MeshRenderer::lightmapIndex

    static void describe(TypeBuilder<RenderSettings>& t);
};

// Turns its object at a steady rate: the showcase's moving piece and display stands.
class Spinner : public Component {
public:
    Vec3 degreesPerSecond{0, 45, 0};
    static void describe(TypeBuilder<Spinner>& t);
    void onFrame() override;
};

}  // namespace platform
