/*
 * Keeps the Renderer's lists in step with the components' fields and makes meshes only when they
 * are asked for. A setter stores its value first and then calls changed, which reaches the
 * renderer through shownBy_; while that is null the value simply waits in its field. Meshes are
 * pulled instead: resolveMesh builds on request, keeps the result in a shared_ptr and hands out a
 * raw pointer that lives only as long as the component keeps that mesh. The describe functions
 * name the fields that other code can reach by string.
 */
#include "platform/render/renderers.h"

#include "platform/render/renderer.h"

namespace platform {

void RendererComponent::describe(TypeBuilder<RendererComponent>& t) {
    t.field("material", &RendererComponent::material_).field("sortingOrder", &RendererComponent::sortingOrder);
}

// The notice goes out before the caller has written anything, so it counts on the renderer reading
// the material later than this call. A reference that is kept and written to in a later frame
// sends no second notice: call this again for each round of edits.
Material& RendererComponent::editMaterial() {
    changed();
    return material_;
}

void RendererComponent::setMaterial(const Material& m) {
    material_ = m;
    changed();
}

void RendererComponent::setColor(Color c) {
    material_.color = c;
    changed();
}

void RendererComponent::changed() {
    if (shownBy_) shownBy_->restyle(*this);
}

// Without a Renderer system nothing is joined, shownBy_ stays null, and the calls that test it do
// nothing.
void RendererComponent::onEnable() {
    if (Renderer* r = engine().findSystem<Renderer>()) r->show(*this);
}

// Goes through the stored pointer rather than a new lookup, so the component leaves the same
// renderer that holds it.
void RendererComponent::onDisable() {
    if (shownBy_) shownBy_->hide(*this);
}

// Marked for removal it is no longer drawn, though it goes only at the end of the frame.
void RendererComponent::onRemoving() {
    if (shownBy_) shownBy_->hide(*this);
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.inherit<RendererComponent>();
    t.field("mesh", &MeshRenderer::mesh_).field("points", &MeshRenderer::points).field("triangles", &MeshRenderer::triangles);
    t.field("lightmapIndex", &MeshRenderer::lightmapIndex_).field("lightmapScale", &MeshRenderer::lightmapScale_);
    t.field("lightmapOffset", &MeshRenderer::lightmapOffset_);
}

// Editing points or triangles does not touch a mesh already made. Calling this with "triangles"
// again makes the next resolveMesh read both lists anew.
void MeshRenderer::setMesh(std::string name) {
    mesh_ = std::move(name);
    resolvedFor_.clear();  // even the same name is made again
    custom_ = false;
    changed();
}

// The name in mesh_ is left as it was, so mesh() and the described "mesh" field still give the
// earlier name while custom_ makes resolveMesh ignore it. Null data is accepted and resolves to no
// mesh.
void MeshRenderer::setMesh(std::shared_ptr<const MeshData> data) {
    data_ = std::move(data);
    custom_ = true;
    changed();
}

void MeshRenderer::setLightmap(int index, Vec2 scale, Vec2 offset) {
    lightmapIndex_ = index;
    lightmapScale_ = scale;
    lightmapOffset_ = offset;
    changed();
}

const MeshData* MeshRenderer::resolveMesh(Renderer& renderer) {
    if (custom_ || resolvedFor_ == mesh_) return data_.get();  // a bad mesh stays null until it is set again
    // Recorded before the attempt: a name that fails then matches on the next call, which returns
    // null early instead of logging the same error every frame.
    resolvedFor_ = mesh_;
    data_.reset();
    Result<MeshKind> kind = meshKindFromName(mesh_);
    if (!kind) {
        log("MeshRenderer on '" + gameObject().name + "': " + kind.error());
        return nullptr;
    }
    if (*kind != MeshKind::Triangles) {
        // Primitives come from the renderer and can be shared between components; a triangle mesh
        // below is made for this component alone.
        data_ = renderer.primitive(*kind);
        return data_.get();
    }
    auto made = makeTriangleMesh(points, triangles);
    if (!made) log("MeshRenderer on '" + gameObject().name + "': " + made.error());
    else data_ = std::move(*made);
    return data_.get();
}

void TerrainRenderer::describe(TypeBuilder<TerrainRenderer>& t) {
    t.inherit<RendererComponent>();
    t.field("size", &TerrainRenderer::size).field("resolution", &TerrainRenderer::resolution);
    t.field("heights", &TerrainRenderer::heights).field("seed", &TerrainRenderer::seed);
    t.field("lowColor", &TerrainRenderer::lowColor).field("highColor", &TerrainRenderer::highColor);
}

// Runs once, on the first call of data, heightAt or resolveMesh. Nothing in the class clears
// built_, so size, resolution, heights, seed and colours have to be set before that first use.
void TerrainRenderer::rebuild() {
    int res = std::max(1, resolution);
    // Samples sit on cell corners, one more per side than cells: resolution 64 needs 65 * 65 =
    // 4225. A resolution of 0 or less counts as 1 and needs 4.
    std::size_t want = static_cast<std::size_t>(res + 1) * (res + 1);
    if (!heights.empty() && heights.size() != want) {
        log("TerrainRenderer on '" + gameObject().name + "': " + std::to_string(heights.size()) + " heights for resolution " +
            std::to_string(res) + " (needs " + std::to_string(want) + "); using rolling hills");
    }
    if (heights.size() == want) data_ = TerrainData{res, size, heights};
    else data_ = makeHills(res, size, static_cast<std::uint32_t>(seed));
    mesh_ = makeTerrainMesh(data_, lowColor, highColor);
    built_ = true;
}

const TerrainData& TerrainRenderer::data() {
    if (!built_) rebuild();
    return data_;
}

// The point's own height is dropped: only its local x and z choose the sample, and the result goes
// back through the transform. With no rotation or scale, an object at y 10 with ground 5 units up
// gives 15.
float TerrainRenderer::heightAt(Vec3 world) {
    Vec3 local = transform().inverseTransformPoint(world);
    Vec3 scaled = transform().transformPoint({local.x, data().heightAt(local.x, local.z), local.z});
    return scaled.y;
}

const MeshData* TerrainRenderer::resolveMesh() {
    if (!built_) rebuild();
    return mesh_.get();
}

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.inherit<RendererComponent>();
    t.field("size", &SpriteRenderer::size).field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit).field("flipX", &SpriteRenderer::flipX);
}

void Light::describe(TypeBuilder<Light>& t) {
    t.field("kind", &Light::kind).field("color", &Light::color).field("intensity", &Light::intensity).field("range", &Light::range);
}

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
    t.field("ambient", &RenderSettings::ambient).field("fog", &RenderSettings::fog).field("fogColor", &RenderSettings::fogColor);
    t.field("fogStart", &RenderSettings::fogStart).field("fogEnd", &RenderSettings::fogEnd);
    t.field("skyTop", &RenderSettings::skyTop).field("skyHorizon", &RenderSettings::skyHorizon);
    t.field("skyBottom", &RenderSettings::skyBottom).field("lightmaps", &RenderSettings::lightmaps);
}

void Spinner::describe(TypeBuilder<Spinner>& t) { t.field("degreesPerSecond", &Spinner::degreesPerSecond); }

// Scaling by the frame's duration keeps the speed independent of the frame rate: 45 degrees a
// second over a 0.02 s frame is a step of 0.9.
void Spinner::onFrame() { transform().rotate(degreesPerSecond * engine().time().deltaTime); }

}  // namespace platform
