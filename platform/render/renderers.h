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
// While enabled and active a renderer sits on the Renderer's lists, which keep what the frame
// reads of it (its mesh, look and pose) so that a frame need not visit the component: what it
// draws with therefore changes only through the calls below, each of which tells the renderer.
class RendererComponent : public Component {
public:
    // Which of the renderer's ways of drawing a renderer takes; asked of thousands of
    // renderers a frame, so it is a virtual call rather than a cast per kind.
    enum class Kind { Other, Mesh, Terrain, Sprite, Particles };
    virtual Kind renderKind() const { return Kind::Other; }

    int sortingOrder = 0;  // sprites and particles (read every frame): higher draws over lower

    static void describe(TypeBuilder<RendererComponent>& t);

    const Material& material() const { return material_; }
    // The material to change in place; the renderer reads it again for the next frame.
    Material& editMaterial();
    void setMaterial(const Material& m);
    // Changes this renderer's colour only.
    void setColor(Color c);
    Color color() const { return material_.color; }

    // Joining and leaving the renderer's lists; final, so that no kind of renderer forgets them.
    void onEnable() final;
    void onDisable() final;
    void onRemoving() final;

protected:
    // What the renderer keeps of this one (mesh, look) is out of date: it is read again.
    void changed();

private:
    friend class Renderer;
    Material material_;
    Renderer* shownBy_ = nullptr;  // the renderer whose lists hold it, while enabled and active
    std::uint32_t shownSlot_ = 0;  // its index in that list
};

// Laid out by use: what the renderer reads of it when it changes sits together, ahead of the
// triangle lists it reads only when the mesh is made.
class MeshRenderer : public RendererComponent {
public:
    // A primitive name, or "triangles" with the two lists below.
    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string name);
    // Replaces the mesh with one made in code.
    void setMesh(std::shared_ptr<const MeshData> data);
    int lightmapIndex() const { return lightmapIndex_; }
    Vec2 lightmapScale() const { return lightmapScale_; }
    Vec2 lightmapOffset() const { return lightmapOffset_; }
    // Lights the mesh from entry `index` of the scene's lightmap list (-1: live lighting), its
    // lightmap coordinates being the mesh's times `scale` plus `offset`.
    void setLightmap(int index, Vec2 scale = {1, 1}, Vec2 offset = {0, 0});

private:
    std::string mesh_ = "box";
    std::string resolvedFor_;
    std::shared_ptr<const MeshData> data_;
    bool custom_ = false;
    int lightmapIndex_ = -1;
    Vec2 lightmapScale_{1, 1};
    Vec2 lightmapOffset_{0, 0};

public:
    std::vector<Vec3> points;     // corners of a triangle mesh (read when the mesh is made)
    std::vector<int> triangles;   // index triples, clockwise seen from the front

    static void describe(TypeBuilder<MeshRenderer>& t);
    Kind renderKind() const override { return Kind::Mesh; }

    // The mesh to draw (primitives shared through `renderer`), or null when the data is bad
    // (said once in the log); made again only when the mesh is set to another kind.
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
