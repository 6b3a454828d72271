#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "platform/render/camera.h"
#include "platform/render/ui_atlas.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"

namespace platform {

namespace {

// Draws nothing, but counts the calls a GPU would make and the screen texture pixels it would
// send, so headless runs show them.
class NullBackend : public RenderBackend {
public:
    void draw(const FrameData& frame) override {
        calls_ = drawCallsOf(frame);
        uploads_.clear();
    }
    void drawScreen(const ScreenFrame& screen) override {
        for (const ScreenBatch& b : screen.batches) {
            calls_ += b.indexCount > 0;
            if (!b.texture || b.indexCount == 0) continue;
            std::uint64_t& have = versions_[b.texture->serial()];
            if (auto area = staleArea(*b.texture, have)) uploads_.push_back({b.texture->serial(), *area});
            have = b.texture->version();
        }
    }
    const char* name() const override { return "null"; }
    std::uint32_t drawCalls() const override { return calls_; }
    std::span<const TextureUpload> uploads() const override { return uploads_; }

private:
    std::uint32_t calls_ = 0;
    std::unordered_map<std::uint64_t, std::uint64_t> versions_;  // the version each texture's copy holds
    std::vector<TextureUpload> uploads_;
};

// The camera's view as six planes (normal inward, xyz; offset w), from clip = viewProj * world:
// a point is inside when -w <= x, y, z <= w.
std::array<Vec4, 6> frustumPlanes(const Mat4& viewProj) {
    auto row = [&](int r) { return Vec4{viewProj.at(r, 0), viewProj.at(r, 1), viewProj.at(r, 2), viewProj.at(r, 3)}; };
    Vec4 w = row(3);
    std::array<Vec4, 6> planes;
    for (int axis = 0; axis < 3; ++axis) {
        Vec4 a = row(axis);
        planes[axis * 2] = {w.x + a.x, w.y + a.y, w.z + a.z, w.w + a.w};
        planes[axis * 2 + 1] = {w.x - a.x, w.y - a.y, w.z - a.z, w.w - a.w};
    }
    for (Vec4& p : planes) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
    return planes;
}

// The six planes as two groups of four lanes (the second group repeats its last plane), so a
// sphere is tested against four planes in one go.
struct PlaneLanes {
    Lanes x[2], y[2], z[2], w[2];
};

PlaneLanes planeLanes(const std::array<Vec4, 6>& planes) {
    PlaneLanes out;
    for (int lane = 0; lane < 8; ++lane) {
        const Vec4& p = planes[std::min(lane, 5)];
        out.x[lane / 4][lane % 4] = p.x, out.y[lane / 4][lane % 4] = p.y;
        out.z[lane / 4][lane % 4] = p.z, out.w[lane / 4][lane % 4] = p.w;
    }
    return out;
}

// Whether a sphere lies wholly on the outer side of one of the planes (each plane's sum made in
// the same order as one at a time would).
bool outside(const PlaneLanes& planes, Vec3 centre, float radius) {
    for (int g = 0; g < 2; ++g) {
        Lanes side = planes.x[g] * centre.x + planes.y[g] * centre.y + planes.z[g] * centre.z + planes.w[g];
        auto out = side < -radius;
        if (out[0] | out[1] | out[2] | out[3]) return true;
    }
    return false;
}

// The model matrix of a world pose. The pose's frame vectors are padded to four floats with
// spare lanes that stay 0, so its axes are the matrix's first three columns as they lie.
Mat4 modelOf(const Transform::WorldPose& pose) {
    Mat4 r;
    const char* frame = reinterpret_cast<const char*>(&pose);
    std::memcpy(r.m.data(), frame + offsetof(Transform::WorldPose, axisX), 12 * sizeof(float));
    std::memcpy(r.m.data() + 12, frame + offsetof(Transform::WorldPose, origin), 3 * sizeof(float));
    r.m[15] = 1;
    return r;
}

// The longest axis of a model matrix: how much the mesh's own sizes grow in the world.
float largestScale(const Mat4& m) {
    float best = 0;
    for (int c = 0; c < 3; ++c) best = std::max(best, m.at(0, c) * m.at(0, c) + m.at(1, c) * m.at(1, c) + m.at(2, c) * m.at(2, c));
    return std::sqrt(best);
}

constexpr std::uint32_t kNoBatch = UINT32_MAX;
constexpr std::uint32_t kNoItem = UINT32_MAX;
// Past this many looks the list starts again: textures and meshes made and dropped in a long
// session do not pile up in it.
constexpr std::size_t kMaxLooks = 4096;

}  // namespace

std::uint32_t drawCallsOf(const FrameData& frame) {
    std::uint32_t calls = 0;
    for (const CameraPass& pass : frame.passes) {
        calls += pass.clearSky ? 1 : 0;
        calls += static_cast<std::uint32_t>(pass.opaqueBatches.size() + pass.transparentBatches.size() + pass.batches.size());
    }
    return calls;
}

namespace {

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A soft round dot, the look of a particle with no texture of its own.
std::shared_ptr<Texture> makeDot() {
    constexpr int kSize = 32;
    auto t = std::make_shared<Texture>(kSize, kSize, Color::clear(), "particle dot");
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            float a = clamp01(1 - std::sqrt(dx * dx + dy * dy));
            t->setPixel(x, y, {1, 1, 1, a * a});
        }
    return t;
}

}  // namespace

// A sprite or particle effect waiting for its place in a pass's quad order.
struct Renderer::QuadSource {
    int order;
    float distance;
    SpriteRenderer* sprite;
    ParticleSystem* particles;
};

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<NullBackend>()),
      atlas_(std::make_unique<UiAtlas>()), particleDot_(makeDot()) {
    // Renderers shown before the renderer came are taken on now.
    std::vector<RendererComponent*> already = engine_.world().findComponents<RendererComponent>();
    for (RendererComponent* r : already)
        if (r->enabled()) show(*r);
}

Renderer::~Renderer() {
    for (ShownList* list : {&meshes_, &quads_})
        for (Shown& e : list->entries)
            if (e.renderer) e.renderer->shownBy_ = nullptr;
}

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void Renderer::render() { backend_->draw(buildFrame()); }

void Renderer::sceneLoaded() {
    looks_.clear();
    lookIndex_.clear();
    restyleAll();
    lightmapsInstalled_ = false;
    lightmaps_.clear();
    lightmapPaths_.clear();
}

std::shared_ptr<Texture> Renderer::texture(const std::string& path) {
    auto found = textures_.find(path);
    if (found != textures_.end()) return found->second;
    std::filesystem::path base = engine_.options().assetDir / "textures";
    std::shared_ptr<Texture> loaded;
    std::string error = "no such file";
    for (const char* ext : {".png", ".jpg", ".jpeg", ""}) {
        std::filesystem::path file = base / (path + ext);
        if (!std::filesystem::is_regular_file(file)) continue;
        auto t = Texture::load(file);
        if (t) loaded = std::move(*t);
        else error = t.error();
        break;
    }
    if (!loaded) engine_.log().write("texture '" + path + "': " + error);
    textures_[path] = loaded;
    return loaded;
}

void Renderer::registerTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture) textures_[name] = std::move(texture);
    else textures_.erase(name);
    restyleAll();  // a renderer may paint with the name
}

void Renderer::drawScreen(std::span<const ScreenLayer> layers) {
    screenFrame_.clear();
    screenFrame_.width = screen_.width;
    screenFrame_.height = screen_.height;
    atlas_->beginFrame();
    TextureLookup lookup = [this](const std::string& name) { return texture(name).get(); };
    for (const ScreenLayer& layer : layers) appendScreenLayer(screenFrame_, layer, *atlas_, lookup);
    backend_->drawScreen(screenFrame_);
}

std::shared_ptr<const MeshData> Renderer::primitive(MeshKind kind) {
    auto& slot = primitives_[kind];
    if (!slot) slot = makePrimitive(kind);
    return slot;
}

void Renderer::setLightmaps(std::vector<std::shared_ptr<Texture>> lightmaps) {
    lightmaps_ = std::move(lightmaps);
    lightmapsInstalled_ = true;
    restyleAll();
}

const std::vector<std::shared_ptr<Texture>>& Renderer::lightmaps() {
    if (lightmapsInstalled_) return lightmaps_;
    auto* settings = engine_.world().findComponent<RenderSettings>();
    const std::vector<std::string> none;
    const auto& paths = settings ? settings->lightmaps : none;
    if (paths != lightmapPaths_) {
        lightmapPaths_ = paths;
        lightmaps_.clear();
        for (const auto& p : paths) lightmaps_.push_back(texture(p));
        restyleAll();
    }
    return lightmaps_;
}

const Texture* Renderer::resolveTexture(const Material& m) {
    if (m.image) return m.image.get();
    if (m.texture.empty()) return nullptr;
    return texture(m.texture).get();
}

const FrameData& Renderer::buildFrame() {
    frame_.width = screen_.width;
    frame_.height = screen_.height;
    auto* settings = engine_.world().findComponent<RenderSettings>();
    std::vector<Camera*> cameras = Camera::all(engine_);
    std::erase_if(cameras, [](Camera* c) { return !c->enabled(); });
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    gatherEnvironment(settings && settings->enabled() ? settings : nullptr, cameras);
    gatherItems();
    frame_.passes.resize(cameras.size());  // passes keep their list capacity from frame to frame
    for (std::size_t i = 0; i < cameras.size(); ++i) buildPass(*cameras[i], frame_.passes[i]);
    return frame_;
}

void Renderer::gatherEnvironment(RenderSettings* settings, const std::vector<Camera*>& cameras) {
    RenderSettings fallback;
    const RenderSettings& s = settings ? *settings : fallback;
    Environment& env = frame_.environment;
    env.ambient = s.ambient;
    env.fog = s.fog;
    env.fogColor = s.fogColor;
    env.fogStart = s.fogStart;
    env.fogEnd = std::max(s.fogStart + 0.01f, s.fogEnd);
    env.skyTop = s.skyTop, env.skyHorizon = s.skyHorizon, env.skyBottom = s.skyBottom;
    env.sunIntensity = 0;
    env.pointLights.clear();
    Vec3 eye = cameras.empty() ? Vec3{} : cameras.front()->transform().position();
    for (Light* light : engine_.world().findComponents<Light>()) {
        if (!light->enabled() || light->intensity <= 0) continue;
        if (!light->isPoint()) {
            if (env.sunIntensity > 0) continue;  // the first sun wins
            env.sunDirection = light->transform().forward();
            env.sunColor = light->color;
            env.sunIntensity = light->intensity;
            continue;
        }
        env.pointLights.push_back({light->transform().position(), light->color, light->intensity, light->range});
    }
    auto nearer = [eye](const PointLightData& a, const PointLightData& b) {
        return (a.position - eye).sqrLength() < (b.position - eye).sqrLength();
    };
    if (env.pointLights.size() > kMaxPointLights) {
        std::partial_sort(env.pointLights.begin(), env.pointLights.begin() + kMaxPointLights, env.pointLights.end(), nearer);
        env.pointLights.resize(kMaxPointLights);
    }
}

// --- the shown renderers ---

Renderer::ShownList& Renderer::listOf(const RendererComponent& r) {
    auto kind = r.renderKind();
    return kind == RendererComponent::Kind::Mesh || kind == RendererComponent::Kind::Terrain ? meshes_ : quads_;
}

// Mostly a renderer made just now, which comes last in scene order; one enabled again finds its
// place, and those after it move up one.
void Renderer::show(RendererComponent& r) {
    if (r.shownBy_ || r.renderKind() == RendererComponent::Kind::Other) return;
    ShownList& list = listOf(r);
    auto& entries = list.entries;
    Shown e;
    e.transform = &r.transform();
    e.kind = r.renderKind();
    e.renderer = &r;
    e.order = r.sceneOrder();
    auto at = entries.end();
    if (!entries.empty() && entries.back().order > e.order)
        at = std::lower_bound(entries.begin(), entries.end(), e.order, [](const Shown& s, std::uint64_t o) { return s.order < o; });
    const std::size_t slot = static_cast<std::size_t>(at - entries.begin());
    entries.insert(at, e);
    for (std::size_t i = slot + 1; i < entries.size(); ++i)
        if (entries[i].renderer) entries[i].renderer->shownSlot_ = static_cast<std::uint32_t>(i);
    r.shownBy_ = this;
    r.shownSlot_ = static_cast<std::uint32_t>(slot);
    list.relayFrom = std::min(list.relayFrom, slot);
    list.staleFrom = std::min(list.staleFrom, slot);
}

void Renderer::hide(RendererComponent& r) {
    if (r.shownBy_ != this) return;
    ShownList& list = listOf(r);
    Shown& e = list.entries[r.shownSlot_];
    e.renderer = nullptr;
    e.transform = nullptr;
    e.item = kNoItem;
    e.mesh = nullptr;
    ++list.holes;
    list.relayFrom = std::min<std::size_t>(list.relayFrom, r.shownSlot_);
    r.shownBy_ = nullptr;
}

void Renderer::restyle(RendererComponent& r) {
    if (r.shownBy_ != this) return;
    ShownList& list = listOf(r);
    list.entries[r.shownSlot_].stale = true;
    list.staleFrom = std::min<std::size_t>(list.staleFrom, r.shownSlot_);
}

// After a change that may touch any renderer's look: the scene's textures or lightmaps, or
// the look ids themselves.
void Renderer::restyleAll() {
    for (ShownList* list : {&meshes_, &quads_}) {
        for (Shown& e : list->entries) e.stale = true;
        list->staleFrom = 0;
    }
}

// Closes the holes when they are half the list; the renderers that move are told their slot.
void Renderer::compactIfSparse(ShownList& list) {
    if (list.holes == 0 || list.holes * 2 < list.entries.size()) return;
    auto& entries = list.entries;
    std::size_t kept = 0, firstHole = SIZE_MAX;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].renderer) {
            firstHole = std::min(firstHole, i);
            continue;
        }
        if (kept != i) {
            entries[kept] = entries[i];
            entries[kept].renderer->shownSlot_ = static_cast<std::uint32_t>(kept);
        }
        ++kept;
    }
    entries.resize(kept);
    list.holes = 0;
    list.relayFrom = std::min(list.relayFrom, firstHole);
    if (list.staleFrom != SIZE_MAX) list.staleFrom = std::min(list.staleFrom, firstHole);
}

// A frame reads the shown renderers' own array, not the components: a renderer that did not
// change and whose transform did not move costs one look at its transform's version.
void Renderer::gatherItems() {
    if (looks_.size() > kMaxLooks) {
        looks_.clear();
        lookIndex_.clear();
        restyleAll();
    }
    const auto& maps = lightmaps();
    compactIfSparse(meshes_);
    compactIfSparse(quads_);
    resolveStale();
    layOutItems();
    refreshItems(maps);
    sprites_.clear();
    particles_.clear();
    for (const Shown& e : quads_.entries) {
        if (!e.renderer) continue;
        if (e.kind == RendererComponent::Kind::Sprite) sprites_.push_back(static_cast<SpriteRenderer*>(e.renderer));
        else if (auto* p = static_cast<ParticleSystem*>(e.renderer); !p->particles().empty()) particles_.push_back(p);
    }
}

// Finds the meshes of the renderers that changed; one that gains or loses its mesh moves the
// draw items after it.
void Renderer::resolveStale() {
    ShownList& list = meshes_;
    for (std::size_t i = list.staleFrom; i < list.entries.size(); ++i) {
        Shown& e = list.entries[i];
        if (!e.renderer || !e.stale) continue;
        e.mesh = e.kind == RendererComponent::Kind::Mesh ? static_cast<MeshRenderer*>(e.renderer)->resolveMesh(*this)
                                                          : static_cast<TerrainRenderer*>(e.renderer)->resolveMesh();
        if ((e.mesh != nullptr) != (e.item != kNoItem)) list.relayFrom = std::min(list.relayFrom, i);
    }
    list.staleFrom = SIZE_MAX;
    quads_.staleFrom = SIZE_MAX;  // sprites and particles are read every frame
}

// Draw items are the shown meshes' in scene order. From the first entry that joined, left or
// gained or lost its mesh on, the items are moved to their new places (a new one is made below).
void Renderer::layOutItems() {
    ShownList& list = meshes_;
    if (list.relayFrom >= list.entries.size()) {
        list.relayFrom = SIZE_MAX;
        return;
    }
    std::uint32_t next = 0;
    for (std::size_t j = list.relayFrom; j-- > 0;)
        if (list.entries[j].item != kNoItem) {
            next = list.entries[j].item + 1;
            break;
        }
    itemScratch_.clear();
    cullScratch_.clear();
    for (std::size_t j = list.relayFrom; j < list.entries.size(); ++j) {
        Shown& e = list.entries[j];
        if (!e.renderer || !e.mesh) {
            e.item = kNoItem;
            continue;
        }
        if (e.item != kNoItem && !e.stale) {
            itemScratch_.push_back(frame_.items[e.item]);
            cullScratch_.push_back(culls_[e.item]);
        } else {
            itemScratch_.emplace_back();
            cullScratch_.emplace_back();
            e.stale = true;  // made in full below
        }
        e.item = next + static_cast<std::uint32_t>(itemScratch_.size() - 1);
    }
    frame_.items.resize(next);
    frame_.items.insert(frame_.items.end(), itemScratch_.begin(), itemScratch_.end());
    culls_.resize(next);
    culls_.insert(culls_.end(), cullScratch_.begin(), cullScratch_.end());
    list.relayFrom = SIZE_MAX;
}

// The one pass over every shown mesh a frame: a moved one gets its model matrix and bounds, a
// changed one its look too.
void Renderer::refreshItems(const std::vector<std::shared_ptr<Texture>>& maps) {
    for (Shown& e : meshes_.entries) {
        if (e.item == kNoItem) continue;
        const Transform& tr = *e.transform;
        if (!e.stale && e.drawnVersion == tr.version()) continue;
        DrawItem& item = frame_.items[e.item];
        ItemCull& cull = culls_[e.item];
        item.model = modelOf(tr.worldPose());
        if (e.stale) {
            restyleItem(e, item, maps);
            cull.look = lookOf({item.mesh, item.texture, item.lightmap, item.lit});
            cull.transparent = item.transparent;
            e.stale = false;
        }
        item.centre = item.model.transformPoint(e.mesh->centre());
        item.radius = (e.mesh->boundsMax - e.mesh->boundsMin).length() * 0.5f * largestScale(item.model);
        cull.centre = item.centre;
        cull.radius = item.radius;
        e.drawnVersion = tr.poseVersion();
    }
}

// Everything of a draw item but its place, from the renderer itself (each field by name).
void Renderer::restyleItem(const Shown& e, DrawItem& item, const std::vector<std::shared_ptr<Texture>>& maps) {
    const Material& m = e.renderer->material();
    const Texture* lightmap = nullptr;
    Vec4 st{1, 1, 0, 0};
    if (e.kind == RendererComponent::Kind::Mesh) {
        const auto& mesh = *static_cast<const MeshRenderer*>(e.renderer);
        int index = mesh.lightmapIndex();
        if (index >= 0 && static_cast<std::size_t>(index) < maps.size()) lightmap = maps[index].get();
        st = {mesh.lightmapScale().x, mesh.lightmapScale().y, mesh.lightmapOffset().x, mesh.lightmapOffset().y};
    }
    item.color = m.color;
    item.lightmapST = st;
    item.mesh = e.mesh;
    item.texture = resolveTexture(m);
    item.lightmap = lightmap;
    item.lit = m.lit;
    item.transparent = m.transparent;
}

std::uint32_t Renderer::lookOf(const LookKey& key) {
    auto [found, fresh] = lookIndex_.try_emplace(key, static_cast<std::uint32_t>(looks_.size()));
    if (fresh) looks_.push_back(key);
    return found->second;
}

void Renderer::buildPass(Camera& camera, CameraPass& pass) {
    const Transform& tr = camera.transform();
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix();
    pass.position = tr.position();
    pass.forward = tr.forward(), pass.right = tr.right(), pass.up = tr.up();
    pass.tanHalfFov = std::tan(std::clamp(camera.fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
    pass.aspect = camera.aspect();
    camera.pixelRect(pass.viewport[0], pass.viewport[1], pass.viewport[2], pass.viewport[3]);
    pass.clearSky = camera.clearSky;
    pass.opaque.clear();
    pass.culled = 0;
    sortScratch_.clear();
    const PlaneLanes planes = planeLanes(frustumPlanes(pass.projection * pass.view));
    for (std::uint32_t i = 0; i < culls_.size(); ++i) {
        const ItemCull& item = culls_[i];
        if (outside(planes, item.centre, item.radius)) ++pass.culled;
        else if (!item.transparent) pass.opaque.push_back(i);
        else sortScratch_.push_back({(item.centre - pass.position).sqrLength(), i});
    }
    std::stable_sort(sortScratch_.begin(), sortScratch_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    pass.transparent.clear();
    for (const auto& entry : sortScratch_) pass.transparent.push_back(entry.second);
    pass.instances.clear();
    batchOpaque(pass);
    pass.transparentBatches.clear();
    addBatches(pass, pass.transparent, pass.transparentBatches);
    gatherQuads(pass);
}

// Opaque meshes are depth-tested, so their order does not decide what shows: items of one
// mesh and look are brought together (looks in order of first appearance, scene order inside
// each) so that each look is one instanced draw. A counting sort: one pass to count, one to place.
void Renderer::batchOpaque(CameraPass& pass) {
    std::vector<MeshBatch>& batches = pass.opaqueBatches;
    batches.clear();
    passBatchOfLook_.assign(looks_.size(), kNoBatch);
    batchOfItem_.resize(pass.opaque.size());
    for (std::size_t k = 0; k < pass.opaque.size(); ++k) {
        std::uint32_t& b = passBatchOfLook_[culls_[pass.opaque[k]].look];
        if (b == kNoBatch) {
            const LookKey& key = looks_[culls_[pass.opaque[k]].look];
            b = static_cast<std::uint32_t>(batches.size());
            batches.push_back({key.mesh, key.texture, key.lightmap, key.lit, 0, 0});
        }
        batchOfItem_[k] = b;
        ++batches[b].count;
    }
    std::uint32_t next = static_cast<std::uint32_t>(pass.instances.size());
    const std::uint32_t start = next;
    for (MeshBatch& b : batches) b.first = next, next += b.count, b.count = 0;
    pass.instances.resize(next);
    orderScratch_.resize(pass.opaque.size());
    for (std::size_t k = 0; k < pass.opaque.size(); ++k) {
        MeshBatch& b = batches[batchOfItem_[k]];
        std::uint32_t at = b.first + b.count++;
        const DrawItem& item = frame_.items[pass.opaque[k]];
        pass.instances[at] = {item.model, item.color, item.lightmapST};
        orderScratch_[at - start] = pass.opaque[k];
    }
    pass.opaque.swap(orderScratch_);
}

// One batch per run of consecutive items of one mesh and look; their instances follow the
// pass's earlier ones.
void Renderer::addBatches(CameraPass& pass, const std::vector<std::uint32_t>& order, std::vector<MeshBatch>& batches) {
    std::uint32_t runLook = kNoBatch;
    for (std::uint32_t i : order) {
        const DrawItem& item = frame_.items[i];
        if (batches.empty() || culls_[i].look != runLook) {
            runLook = culls_[i].look;
            batches.push_back({item.mesh, item.texture, item.lightmap, item.lit, static_cast<std::uint32_t>(pass.instances.size()), 0});
        }
        pass.instances.push_back({item.model, item.color, item.lightmapST});
        ++batches.back().count;
    }
}

void Renderer::gatherQuads(CameraPass& pass) {
    pass.quads.clear();
    pass.batches.clear();
    std::vector<QuadSource> sources;
    sources.reserve(sprites_.size() + particles_.size());
    auto distance = [&](const Component& c) { return (c.transform().position() - pass.position).sqrLength(); };
    for (SpriteRenderer* s : sprites_) sources.push_back({s->sortingOrder, distance(*s), s, nullptr});
    for (ParticleSystem* p : particles_) sources.push_back({p->sortingOrder, distance(*p), nullptr, p});
    // Lower sorting orders first; within one order, farther first so nearer ones blend over them.
    std::stable_sort(sources.begin(), sources.end(), [](const QuadSource& a, const QuadSource& b) {
        return a.order != b.order ? a.order < b.order : a.distance > b.distance;
    });
    for (const QuadSource& s : sources) {
        if (s.sprite) addSpriteQuads(pass, *s.sprite);
        else addParticleQuads(pass, *s.particles);
    }
}

void Renderer::addSpriteQuads(CameraPass& pass, SpriteRenderer& sprite) {
    const Texture* tex = resolveTexture(sprite.material());
    Vec2 size = sprite.size;
    if (size.x <= 0 || size.y <= 0) {
        float ppu = std::max(1e-3f, sprite.pixelsPerUnit);
        size = tex ? Vec2{tex->width() / ppu, tex->height() / ppu} : Vec2{1, 1};
    }
    const Transform& tr = sprite.transform();
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    Vec3 corners[4] = {tr.transformPoint({-hx, -hy, 0}), tr.transformPoint({hx, -hy, 0}), tr.transformPoint({hx, hy, 0}),
                       tr.transformPoint({-hx, hy, 0})};
    addQuad(pass, tex, corners, sprite.flipX, sprite.material().color);
}

void Renderer::addParticleQuads(CameraPass& pass, ParticleSystem& system) {
    const Texture* tex = resolveTexture(system.material());
    if (!tex) tex = particleDot_.get();
    const auto& particles = system.particles();
    if (particles.empty()) return;
    if (pass.batches.empty() || pass.batches.back().texture != tex)
        pass.batches.push_back({tex, static_cast<std::uint32_t>(pass.quads.size()), 0});
    pass.batches.back().quads += static_cast<std::uint32_t>(particles.size());
    // Every particle of an effect shares its texture: its quads are written in one go.
    std::size_t at = pass.quads.size();
    pass.quads.resize(at + 4 * particles.size());
    QuadVertex* out = pass.quads.data() + at;
    const Color tint = system.material().color;
    for (const Particle& p : particles) {
        float h = system.sizeOf(p) * 0.5f;
        Vec3 r = pass.right * h, u = pass.up * h;
        Color c = times(system.colorOf(p), tint);
        *out++ = {p.position - r - u, {0, 1}, c};
        *out++ = {p.position + r - u, {1, 1}, c};
        *out++ = {p.position + r + u, {1, 0}, c};
        *out++ = {p.position - r + u, {0, 0}, c};
    }
}

void Renderer::addQuad(CameraPass& pass, const Texture* texture, const Vec3 corners[4], bool flipX, Color color) {
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    // Texture rows run top first, so v = 0 is the top edge.
    const Vec2 uv[4] = {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}};
    if (pass.batches.empty() || pass.batches.back().texture != texture)
        pass.batches.push_back({texture, static_cast<std::uint32_t>(pass.quads.size()), 0});
    for (int k = 0; k < 4; ++k) pass.quads.push_back({corners[k], uv[k], color});
    ++pass.batches.back().quads;
}

// Both builds start on the null backend; the window swaps in the GPU one.
Renderer& installRenderer(Engine& engine) {
    if (Renderer* r = engine.findSystem<Renderer>()) return *r;
    return static_cast<Renderer&>(engine.addSystem(std::make_unique<Renderer>(engine)));
}

}  // namespace platform
