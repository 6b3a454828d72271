// The renderer: each frame it gathers the scene's cameras, renderers, lights and settings
// into a FrameData (opaque first, then transparent back to front, then sprites and particles
// by sorting order) and hands it to its backend. Per camera, meshes wholly outside its view
// are left out; the opaque ones are grouped by mesh and look (texture, lightmap, lit) and the
// transparent ones merged where back-to-front order allows, each group one instanced draw. Headless it keeps the null backend, so the
// gathering (and its cost) is the same with or without a GPU.
#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/core.h"
#include "platform/render/frame.h"
#include "platform/render/renderers.h"
#include "platform/render/screen.h"
#include "platform/render/screen_frame.h"
#include "platform/render/texture.h"

namespace platform {

class Camera;
class UiAtlas;
class RendererComponent;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class RenderSettings;
struct Material;

class Renderer : public EngineSystem {
public:
    explicit Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend = nullptr);
    ~Renderer() override;

    void render() override;
    void sceneLoaded() override;

    // Builds this frame's draw lists without drawing (render() = buildFrame() + backend draw).
    const FrameData& buildFrame();
    const FrameData& frame() const { return frame_; }

    const Screen& screen() const { return screen_; }
    void setScreen(Screen s) { screen_ = s; }

    // Replaces the backend (the window puts its GPU backend here); null: the null backend.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }

    // A stored texture by path under assets/textures ("LightMap/2" finds LightMap/2.png or
    // .jpg), loaded once; null (and one log line) when it cannot be read.
    std::shared_ptr<Texture> texture(const std::string& path);
    // Names a texture made in code ("weapon/crosshair") so materials, UI widgets and the GUI
    // overlay find it by that name; replaces an earlier texture of the name (null forgets it).
    void registerTexture(const std::string& name, std::shared_ptr<Texture> texture);
    // Whether a texture is already known under `name` (made in code or loaded).
    bool hasTexture(const std::string& name) const { auto it = textures_.find(name); return it != textures_.end() && it->second; }
    // The shared unit primitive of a kind.
    std::shared_ptr<const MeshData> primitive(MeshKind kind);

    // Installs the scene's lightmap list (replacing the RenderSettings list until the next scene).
    void setLightmaps(std::vector<std::shared_ptr<Texture>> lightmaps);
    const std::vector<std::shared_ptr<Texture>>& lightmaps();

    // Draws the screen layers (UI, then GUI overlay) over this frame's scene, first to last;
    // called once the GUI pass has closed. Textures are looked up by name as texture() does.
    void drawScreen(std::span<const ScreenLayer> layers);
    // The last screen layers as triangles (kept headless too, for tests and tools).
    const ScreenFrame& screenFrame() const { return screenFrame_; }
    // The UI's atlas: its text's glyphs, its sprites' small images and plain colour, in the one
    // texture the UI layer samples.
    const UiAtlas& uiAtlas() const { return *atlas_; }

    // Draw calls the backend made for the last frame (headless: the ones a GPU would make).
    std::uint32_t drawCalls() const { return backend_->drawCalls(); }
    // Texture pixels the backend sent for the last frame (headless: the screen layers' ones a
    // GPU copy would take).
    std::span<const TextureUpload> textureUploads() const { return backend_->uploads(); }

    // The last drawn frame as RGBA8 rows, top first; empty headless.
    std::vector<std::uint8_t> readPixels(int& width, int& height) { return backend_->readPixels(width, height); }

private:
    friend class RendererComponent;
    struct QuadSource;
    // A shown renderer as the frame reads it, kept so that a frame need not visit the
    // component or its object: a renderer joins when it is enabled and active and leaves when
    // it is not (or is marked for removal); what it draws with is read again only after it
    // says it changed (stale); its draw item is written again only when its transform's
    // version moved on. Entries stay in scene order; one that leaves leaves a hole.
    struct Shown {
        const Transform* transform = nullptr;
        std::uint64_t drawnVersion = 0;   // the transform's version its draw item was made at
        std::uint32_t item = UINT32_MAX;  // its draw item (none while it has no mesh, or is a hole)
        bool stale = true;                // its mesh and look are to be read again
        RendererComponent::Kind kind = RendererComponent::Kind::Other;
        const MeshData* mesh = nullptr;
        RendererComponent* renderer = nullptr;  // null: a hole
        std::uint64_t order = 0;                // the renderer's place in scene order
    };
    // Meshes and terrains (which make draw items), or sprites and particles (which make quads).
    struct ShownList {
        std::vector<Shown> entries;
        std::size_t holes = 0;
        std::size_t relayFrom = SIZE_MAX;  // draw items are laid out again from this entry on
        std::size_t staleFrom = SIZE_MAX;  // no entry before this one is stale
    };
    ShownList& listOf(const RendererComponent& r);
    void show(RendererComponent& r);
    void hide(RendererComponent& r);
    void restyle(RendererComponent& r);
    void restyleAll();
    void compactIfSparse(ShownList& list);
    void gatherEnvironment(RenderSettings* settings, const std::vector<Camera*>& cameras);
    void gatherItems();
    void resolveStale();
    void layOutItems();
    void refreshItems(const std::vector<std::shared_ptr<Texture>>& maps);
    void restyleItem(const Shown& e, DrawItem& item, const std::vector<std::shared_ptr<Texture>>& maps);
    void buildPass(Camera& camera, CameraPass& pass);
    struct LookKey {
        const MeshData* mesh;
        const Texture* texture;
        const Texture* lightmap;
        bool lit;
        bool operator==(const LookKey&) const = default;
    };
    struct LookHash {
        std::size_t operator()(const LookKey& k) const {
            std::size_t h = std::hash<const void*>{}(k.mesh);
            h = h * 1000003u ^ std::hash<const void*>{}(k.texture);
            h = h * 1000003u ^ std::hash<const void*>{}(k.lightmap);
            return h * 2 + (k.lit ? 1 : 0);
        }
    };
    // What the passes read of an item: where it is, how big, its look. Kept apart from the
    // items so that culling and grouping walk a short array.
    struct ItemCull {
        Vec3 centre;
        float radius;
        std::uint32_t look;
        bool transparent;
    };
    // The id of `key` among the looks met so far, added when new.
    std::uint32_t lookOf(const LookKey& key);
    void batchOpaque(CameraPass& pass);
    void addBatches(CameraPass& pass, const std::vector<std::uint32_t>& order, std::vector<MeshBatch>& batches);
    void gatherQuads(CameraPass& pass);
    void addSpriteQuads(CameraPass& pass, SpriteRenderer& sprite);
    void addParticleQuads(CameraPass& pass, ParticleSystem& particles);
    void addQuad(CameraPass& pass, const Texture* texture, const Vec3 corners[4], bool flipX, Color color);
    const Texture* resolveTexture(const Material& m);

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    Screen screen_;
    FrameData frame_;
    ScreenFrame screenFrame_;
    std::unique_ptr<UiAtlas> atlas_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<MeshKind, std::shared_ptr<const MeshData>> primitives_;
    std::vector<std::shared_ptr<Texture>> lightmaps_;
    std::vector<std::string> lightmapPaths_;
    bool lightmapsInstalled_ = false;
    std::shared_ptr<Texture> particleDot_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<ParticleSystem*> particles_;
    std::vector<std::pair<float, std::uint32_t>> sortScratch_;
    std::vector<ItemCull> culls_;  // one per frame item, same index
    ShownList meshes_, quads_;
    std::vector<DrawItem> itemScratch_;
    std::vector<ItemCull> cullScratch_;
    // Every look met since the scene loaded (or since the list grew too long), by id: ids stay
    // from frame to frame, so a kept draw item keeps its look's id.
    std::vector<LookKey> looks_;
    std::unordered_map<LookKey, std::uint32_t, LookHash> lookIndex_;
    std::vector<std::uint32_t> passBatchOfLook_;  // per look id: its batch in the pass being built
    std::vector<std::uint32_t> batchOfItem_, orderScratch_;
};

// Adds the renderer to the engine with the null backend; the window build gives it the GPU
// backend when the window opens (platform/systems, through useGpu). Returns the renderer.
Renderer& installRenderer(Engine& engine);

}  // namespace platform
