// OpenGL 3.3 core backend. Entry points come straight from libGL (GL_GLEXT_PROTOTYPES): the
// desktop build links it, and Mesa's libGL exports every core function this file uses.
#include "platform/render/gl_backend.h"

// Draws the passes of a FrameData, and the screen layers over them, with OpenGL calls, keeping GPU
// copies of the meshes and textures used. makeGlBackend links three programs and hands them to
// GlBackend, which then owns them. draw resets the call and upload tallies and runs the passes;
// drawScreen comes after it and adds to the same tallies. Meshes and textures are sent when first
// drawn, found again by serial, stamped with the frame number, and dropped by evict after long
// disuse. The GL calls, the destructor's included, need the context current. The macro must stand
// before the GL headers, which read it.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/render/gl_shaders.h"
#include "platform/render/screen_frame.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

// The one line that differs between desktop GL and phones' GLES, chosen by the context.
const char* versionLine() {
    // glGetString gives null when no context is current; the desktop line is then the fallback.
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    bool es = v && std::strstr(v, "OpenGL ES");
    // The precision lines are needed on ES, where a fragment shader has no default precision for
    // floats. The closing newline keeps the body's first line apart from the directive.
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// GPU copies are dropped once nothing has drawn them for this many frames.
constexpr std::uint64_t kEvictAfterFrames = 600;

// Returns a shader the caller must delete, or an error carrying the driver's log, cut to what fits
// in 1024 bytes. GL joins the two strings in order, so the version line comes first, as GLSL
// demands.
Result<GLuint> compile(GLenum kind, const char* body, const char* what) {
    GLuint s = glCreateShader(kind);
    const char* parts[2] = {versionLine(), body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char info[1024] = {0};
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    glDeleteShader(s);
    return fail(std::string("GL: the ") + what + " shader does not compile: " + info);
}

// A plain handle: copying it copies the id, not the GL object, and nothing is freed when it goes
// out of scope. GlBackend's destructor deletes the programs.
struct Program {
    GLuint id = 0;
    // Gives -1 for a name the linked program doesn't use, and glUniform calls silently ignore -1.
    // A misspelt name therefore shows up as a missing effect, not as an error.
    GLint at(const char* name) const { return glGetUniformLocation(id, name); }
};

// Uniform locations, looked up by name once when the programs are linked.
struct MeshUniforms {
    GLint viewProj, modes, ambient, sunDir, sunColor, eye, fog, fogColor, pointPos, pointColor, pointCount;
    explicit MeshUniforms(const Program& p)
        : viewProj(p.at("uViewProj")), modes(p.at("uModes")), ambient(p.at("uAmbient")), sunDir(p.at("uSunDir")),
          sunColor(p.at("uSunColor")), eye(p.at("uEye")), fog(p.at("uFog")), fogColor(p.at("uFogColor")),
          pointPos(p.at("uPointPos")), pointColor(p.at("uPointColor")), pointCount(p.at("uPointCount")) {}
};

struct SkyUniforms {
    GLint forward, right, up, top, horizon, bottom;
    explicit SkyUniforms(const Program& p)
        : forward(p.at("uForward")), right(p.at("uRight")), up(p.at("uUp")), top(p.at("uTop")), horizon(p.at("uHorizon")),
          bottom(p.at("uBottom")) {}
};

// The mesh shader's per-instance inputs: a matrix takes four locations, one per column.
constexpr GLuint kInstanceModel = 4, kInstanceColor = 8, kInstanceLightmapST = 9;

// Compiles both stages and joins them. On each failing path the objects made so far are deleted
// before returning, so the caller only has something to free on success.
Result<Program> link(const char* vertex, const char* fragment, const char* what) {
    auto vs = compile(GL_VERTEX_SHADER, vertex, what);
    if (!vs) return Error{vs.error()};
    auto fs = compile(GL_FRAGMENT_SHADER, fragment, what);
    if (!fs) {
        glDeleteShader(*vs);
        return Error{fs.error()};
    }
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, *vs);
    glAttachShader(p.id, *fs);
    glLinkProgram(p.id);
    // Deleting an attached shader only marks it: GL frees it when the program goes, so the program
    // stays whole and the ids needn't be kept.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (ok) return p;
    char info[1024] = {0};
    glGetProgramInfoLog(p.id, sizeof info, nullptr, info);
    glDeleteProgram(p.id);
    return fail(std::string("GL: the ") + what + " program does not link: " + info);
}

void setVec3(GLint at, Vec3 v) { glUniform3f(at, v.x, v.y, v.z); }
// Alpha is dropped. The scale lets an intensity be multiplied in on the CPU, so the shader
// receives one ready colour.
void setRgb(GLint at, Color c, float scale = 1) { glUniform3f(at, c.r * scale, c.g * scale, c.b * scale); }

// Vertices of one mesh on the GPU, with the VAO describing them. There is no index buffer: count
// is the number of vertices, drawn three to a triangle.
struct GpuMesh {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    std::uint64_t lastUsed = 0;
};

// The version is the Texture's own version as of the last upload; bindTexture compares the two to
// see whether the pixels are stale.
struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;  // 0: nothing sent yet
    std::uint64_t lastUsed = 0;
};

class GlBackend : public RenderBackend {
public:
    // Makes the buffers empty; their contents come with the first draws. Takes over the three
    // programs, which must already be linked.
    GlBackend(Program mesh, Program sky, Program quad)
        : mesh_(mesh), sky_(sky), quad_(quad), meshU_(mesh), skyU_(sky), quadViewProj_(quad.at("uViewProj")) {
        glGenVertexArrays(1, &emptyVao_);
        glGenBuffers(1, &instanceVbo_);
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glGenBuffers(1, &quadIbo_);
        white_ = std::make_unique<Texture>(1, 1, Color::white(), "white");
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        name_ = std::string(version ? version : "OpenGL") + " on " + (device ? device : "an unknown device");
        // glUniform writes to the program in use, so each is selected first. Sampler units are
        // stored in the program, so setting them once is enough: unit 0 for the picture, unit 1
        // for the lightmap.
        glUseProgram(mesh_.id);
        glUniform1i(mesh_.at("uTex"), 0);
        glUniform1i(mesh_.at("uLightmap"), 1);
        glUseProgram(quad_.id);
        glUniform1i(quad_.at("uTex"), 0);
        makeScreenBuffers();
    }

    ~GlBackend() override {
        for (auto& [serial, m] : meshes_) release(m);
        for (auto& [serial, t] : textures_) glDeleteTextures(1, &t.id);
        for (GLuint b : {quadVbo_, quadIbo_, screenVbo_, screenIbo_, instanceVbo_}) glDeleteBuffers(1, &b);
        for (GLuint a : {quadVao_, emptyVao_, screenVao_}) glDeleteVertexArrays(1, &a);
        for (GLuint p : {mesh_.id, sky_.id, quad_.id}) glDeleteProgram(p);
    }

    // The context's version and device, as the driver gives them.
    const char* name() const override { return name_.c_str(); }
    std::uint32_t drawCalls() const override { return calls_; }
    // The span views uploads_, so it holds only until the next draw or drawScreen changes that
    // list.
    std::span<const TextureUpload> uploads() const override { return uploads_; }

    void draw(const FrameData& frame) override {
        // Counted up before anything is drawn, so every copy touched in this frame, by a later
        // drawScreen too, is stamped with the same number.
        ++frameNumber_;
        calls_ = 0;
        uploads_.clear();
        width_ = frame.width, height_ = frame.height;
        // glClear obeys the scissor rectangle, so the test is off while the whole picture is
        // cleared, then on so that each pass clears and draws only inside its own viewport.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width_, height_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        for (const CameraPass& pass : frame.passes) drawPass(frame, pass);
        glDisable(GL_SCISSOR_TEST);
        evict();
    }

    // Reads back at the size given to the last draw, not at a size the caller asks for; width and
    // height are outputs.
    std::vector<std::uint8_t> readPixels(int& width, int& height) override {
        width = width_, height = height_;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        std::vector<std::uint8_t> flipped(rows.size());  // GL reads bottom row first
        std::size_t stride = static_cast<std::size_t>(width) * 4;
        // With a height of 4, output row 0 copies GL row 3 and output row 3 copies GL row 0.
        for (int y = 0; y < height; ++y)
            std::copy_n(&rows[(static_cast<std::size_t>(height) - 1 - y) * stride], stride, &flipped[y * stride]);
        return flipped;
    }

    // Blended over the scene with no depth; the alpha written keeps the picture opaque. The
    // sprites' program draws it, its matrix taking pixels (origin top-left, z 0) to clip space.
    void drawScreen(const ScreenFrame& screen) override {
        if (screen.indices.empty()) return;
        glViewport(0, 0, screen.width, screen.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Colour is mixed by source alpha, but alpha itself is added with factor one: over an
        // opaque pixel, a source alpha of 0.5 gives 0.5 + 1 * 0.5 = 1. With the plain blend it
        // would fall to 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(quad_.id);
        float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        // Column by column, with the shift in the last four. For an 800 by 600 screen, pixel (0,
        // 0) goes to (-1, 1), (400, 300) to (0, 0) and (800, 600) to (1, -1); the minus on y turns
        // the picture's top upwards.
        const float pixelsToClip[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        glUniformMatrix4fv(quadViewProj_, 1, GL_FALSE, pixelsToClip);
        glBindVertexArray(screenVao_);
        glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(screen.vertices.size() * sizeof(DrawVertex)), screen.vertices.data(), GL_STREAM_DRAW);
        // Fills screenIbo_ because screenVao_ is bound and carries that element binding. With
        // another VAO bound, these indices would land in that one's buffer.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(screen.indices.size() * sizeof(GLuint)), screen.indices.data(), GL_STREAM_DRAW);
        for (const ScreenBatch& b : screen.batches) drawScreenBatch(b, screen.height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }

private:
    // Records the layout once. Each attribute pointer remembers the buffer bound to
    // GL_ARRAY_BUFFER at that moment, so screenVbo_ must be bound before the attribute calls;
    // later glBufferData calls refill the same buffer and leave the layout valid.
    void makeScreenBuffers() {
        glGenVertexArrays(1, &screenVao_);
        glGenBuffers(1, &screenVbo_);
        glGenBuffers(1, &screenIbo_);
        glBindVertexArray(screenVao_);
        glBindBuffer(GL_ARRAY_BUFFER, screenVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenIbo_);  // the element binding lives in the VAO
        attribute(0, 2, sizeof(DrawVertex), offsetof(DrawVertex, position));  // z reads as 0
        attribute(1, 2, sizeof(DrawVertex), offsetof(DrawVertex, uv));
        attribute(2, 4, sizeof(DrawVertex), offsetof(DrawVertex, color));
        glBindVertexArray(0);
    }

    // GL's scissor counts rows from the bottom; clip rectangles count them from the top.
    void drawScreenBatch(const ScreenBatch& b, int height) {
        if (b.indexCount == 0) return;
        // Edges are rounded outwards, so a pixel partly inside the clip is still drawn.
        int x0 = std::max(0, static_cast<int>(std::floor(b.clip.x))), y0 = static_cast<int>(std::floor(b.clip.y));
        int x1 = static_cast<int>(std::ceil(b.clip.right())), y1 = static_cast<int>(std::ceil(b.clip.bottom()));
        // An empty clip draws nothing and isn't counted. The check also keeps negative sizes from
        // glScissor, which rejects them and would leave the previous batch's rectangle in force.
        if (x1 <= x0 || y1 <= y0) return;
        // On a screen 600 high, a clip from y 100 to 150.5 gives y0 = 100 and y1 = 151, so the
        // scissor starts at row 449 from the bottom and is 51 rows tall.
        glScissor(x0, height - y1, x1 - x0, y1 - y0);
        bindTexture(0, b.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.firstIndex * sizeof(GLuint))));
        ++calls_;
    }

    // Draws one camera. The order matters: sky behind everything, then opaque meshes that fill the
    // depth buffer, then transparent meshes and quads tested against it.
    void drawPass(const FrameData& frame, const CameraPass& pass) {
        const int* v = pass.viewport;
        glViewport(v[0], v[1], v[2], v[3]);
        glScissor(v[0], v[1], v[2], v[3]);
        // glClear leaves depth untouched while depth writes are off, so the mask is set first.
        // Clearing depth per pass lets a later camera draw over an earlier one whatever their
        // distances.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (pass.clearSky) drawSky(frame.environment, pass);
        Mat4 viewProj = pass.projection * pass.view;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);  // ground quads and sprites are seen from both sides
        // The sky has its own program, so the mesh program is selected after it; setFrameUniforms
        // writes to whichever program is current.
        glUseProgram(mesh_.id);
        setFrameUniforms(frame.environment, pass, viewProj);
        glDisable(GL_BLEND);
        uploadInstances(pass);
        for (const MeshBatch& b : pass.opaqueBatches) drawBatch(b);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent things are hidden by opaque ones but write no depth, so they can't cut holes
        // in one another; their back-to-front order does the layering. The mask is restored below
        // for the next clear.
        glDepthMask(GL_FALSE);
        for (const MeshBatch& b : pass.transparentBatches) drawBatch(b);
        drawQuads(pass, viewProj);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // With the depth test off, the sky neither tests nor writes depth, so whatever is drawn next
    // covers it.
    void drawSky(const Environment& env, const CameraPass& pass) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(sky_.id);
        setVec3(skyU_.forward, pass.forward);
        // Scales the axes so that the screen's edges lie at -1 and 1. With tanHalfFov 0.5 and
        // aspect 2, right is scaled by 1 and up by 0.5.
        setVec3(skyU_.right, pass.right * (pass.tanHalfFov * pass.aspect));
        setVec3(skyU_.up, pass.up * pass.tanHalfFov);
        setRgb(skyU_.top, env.skyTop);
        setRgb(skyU_.horizon, env.skyHorizon);
        setRgb(skyU_.bottom, env.skyBottom);
        // The vertices come from gl_VertexID, but a core context still needs some VAO bound in
        // order to draw.
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++calls_;
    }

    // Sets what stays the same for all mesh batches of a pass; uModes, which differs between
    // batches, is left to drawBatch. The mesh program must be current.
    void setFrameUniforms(const Environment& env, const CameraPass& pass, const Mat4& viewProj) {
        glUniformMatrix4fv(meshU_.viewProj, 1, GL_FALSE, viewProj.m.data());
        setRgb(meshU_.ambient, env.ambient);
        setVec3(meshU_.sunDir, env.sunDirection.normalized());
        setRgb(meshU_.sunColor, env.sunColor, env.sunIntensity);
        setVec3(meshU_.eye, pass.position);
        glUniform3f(meshU_.fog, env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f);
        setRgb(meshU_.fogColor, env.fogColor);
        // Full arrays are sent whatever the number of lights, the unused tail as zeros. The mesh
        // shader declares its arrays with a literal 4, which must change together with
        // kMaxPointLights.
        float pos[4 * kMaxPointLights] = {0}, col[4 * kMaxPointLights] = {0};
        int n = static_cast<int>(std::min<std::size_t>(env.pointLights.size(), kMaxPointLights));
        for (int i = 0; i < n; ++i) {
            const auto& l = env.pointLights[i];
            // The shader divides the distance by the range, so the range is kept at 0.01 or more.
            float p[4] = {l.position.x, l.position.y, l.position.z, std::max(0.01f, l.range)};
            float c[4] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
            std::copy_n(p, 4, pos + 4 * i);
            std::copy_n(c, 4, col + 4 * i);
        }
        glUniform4fv(meshU_.pointPos, kMaxPointLights, pos);
        glUniform4fv(meshU_.pointColor, kMaxPointLights, col);
        glUniform1i(meshU_.pointCount, n);
    }

    // Every instance of the pass in one upload; each batch then points its VAO's instance
    // inputs at its own stretch of the buffer (GLES 3.0 has no base instance).
    void uploadInstances(const CameraPass& pass) {
        if (pass.instances.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.instances.size() * sizeof(MeshInstance)), pass.instances.data(), GL_STREAM_DRAW);
    }

    // Needs the mesh program current and this pass's instances already in instanceVbo_. An empty
    // mesh or batch makes no call and isn't counted.
    void drawBatch(const MeshBatch& b) {
        GpuMesh& m = gpuMesh(*b.mesh);
        if (m.count == 0 || b.count == 0) return;
        glUniform3f(meshU_.modes, b.texture ? 1.0f : 0.0f, b.lit ? 1.0f : 0.0f, b.lightmap ? 1.0f : 0.0f);
        bindTexture(0, b.texture);
        bindTexture(1, b.lightmap);
        glBindVertexArray(m.vao);
        // gpuMesh may have bound the mesh's own vertex buffer, and the pointers set below latch
        // whatever buffer is bound, so the instance buffer is bound again here.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // Instance 0 of the draw call is element b.first of the buffer. For first = 3, each input
        // starts three whole MeshInstances in, and the matrix columns follow at 0, 16, 32 and 48
        // bytes from the model's start.
        std::size_t base = std::size_t{b.first} * sizeof(MeshInstance);
        for (GLuint col = 0; col < 4; ++col)
            instanceAttribute(kInstanceModel + col, base + offsetof(MeshInstance, model) + col * 4 * sizeof(float));
        instanceAttribute(kInstanceColor, base + offsetof(MeshInstance, color));
        instanceAttribute(kInstanceLightmapST, base + offsetof(MeshInstance, lightmapST));
        glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, static_cast<GLsizei>(b.count));
        ++calls_;
    }

    static void instanceAttribute(GLuint index, std::size_t offset) {
        glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(MeshInstance)),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    }

    void drawQuads(const CameraPass& pass, const Mat4& viewProj) {
        if (pass.quads.empty()) return;
        glUseProgram(quad_.id);
        glUniformMatrix4fv(quadViewProj_, 1, GL_FALSE, viewProj.m.data());
        glBindVertexArray(quadVao_);
        // quadVao_ must be bound by now: growing the index buffer stores both its binding and the
        // vertex layout in the current VAO.
        prepareQuadBuffers(pass.quads.size() / 4);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pass.quads.size() * sizeof(QuadVertex)), pass.quads.data(), GL_STREAM_DRAW);
        for (const QuadBatch& b : pass.batches) {
            bindTexture(0, b.texture);
            // Each quad has 4 vertices and 6 indices, so a batch whose first vertex is 8 starts at
            // quad 2, index 12, byte 48. The indices already count from vertex 0 of the buffer, so
            // no base vertex is needed.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.first / 4 * 6 * sizeof(GLuint))));
            ++calls_;
        }
    }

    // Index buffer for `quads` quads (two triangles each), grown on demand; the layout lives in the VAO.
    void prepareQuadBuffers(std::size_t quads) {
        if (quads <= quadCapacity_) return;
        // At least doubling keeps regrowth rare as the number of quads creeps up. The capacity
        // starts at 0, so the first quads drawn also set up the layout.
        quadCapacity_ = std::max<std::size_t>(quads, quadCapacity_ * 2);
        std::vector<GLuint> idx;
        idx.reserve(quadCapacity_ * 6);
        for (GLuint q = 0; q < quadCapacity_; ++q)
            for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
        attribute(0, 3, sizeof(QuadVertex), offsetof(QuadVertex, position));
        attribute(1, 2, sizeof(QuadVertex), offsetof(QuadVertex, uv));
        attribute(2, 4, sizeof(QuadVertex), offsetof(QuadVertex, color));
    }

    static void attribute(GLuint index, GLint size, std::size_t stride, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
    }

    // Returns the GPU copy for the mesh's serial, making it on first use. An existing copy is
    // returned as it is, so vertices changed under the same serial aren't sent again. The
    // reference stays valid while other meshes are added, and until evict erases the entry.
    GpuMesh& gpuMesh(const MeshData& data) {
        GpuMesh& m = meshes_[data.serial];
        m.lastUsed = frameNumber_;
        if (m.vao) return m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
        attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        attribute(3, 4, sizeof(MeshVertex), offsetof(MeshVertex, color));
        // Divisor 1 advances these inputs once per instance instead of once per vertex. Their
        // pointers are left unset here, since drawBatch sets them before each draw.
        for (GLuint i = kInstanceModel; i <= kInstanceLightmapST; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        m.count = static_cast<GLsizei>(data.vertices.size());
        return m;
    }

    // Binds the texture to the unit, uploading first if its version has moved on. Null means the
    // white pixel, which leaves the colour it is multiplied with unchanged.
    void bindTexture(int unit, const Texture* texture) {
        const Texture& t = texture ? *texture : *white_;
        GpuTexture& g = textures_[t.serial()];
        g.lastUsed = frameNumber_;
        glActiveTexture(GL_TEXTURE0 + unit);
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (g.version != t.version()) upload(t, g);
        // Unit 0 is made active again, so code that binds without choosing a unit doesn't disturb
        // the lightmap's.
        glActiveTexture(GL_TEXTURE0);
    }

    // Sends what changed since the copy's version: the whole texture the first time (or when
    // only that will do), else just the changed rectangle, read out of the texture's rows.
    void upload(const Texture& t, GpuTexture& g) {
        std::optional<PixelRect> area = staleArea(t, g.version);
        if (!area) return;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A copy at version 0 has no storage yet, and glTexSubImage2D can only write into storage
        // that exists.
        bool whole = g.version == 0 || (area->width == t.width() && area->height == t.height());
        if (whole) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            !t.smooth ? GL_NEAREST : t.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            // Makes the recorded upload match what was sent, even if the stale area was smaller.
            area = PixelRect{0, 0, t.width(), t.height()};
        } else {
            // These tell GL to step over the full texture width per row and to start at the
            // rectangle's corner, so no pixels are copied out first. They are context-wide and
            // must go back to 0, or the next full upload would read from the wrong place.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, area->x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, area->y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, area->x, area->y, area->width, area->height, GL_RGBA, GL_UNSIGNED_BYTE,
                            t.pixels().data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
        // The smaller levels are built from level 0, so they are remade after a partial upload as
        // well.
        if (t.smooth && t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        g.version = t.version();
        uploads_.push_back({t.serial(), *area});
    }

    static void release(GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteVertexArrays(1, &m.vao);
    }

    // Meshes and textures are known by serial only, so ones that are gone are found by disuse.
    void evict() {
        // Looks only every 60th frame, so a copy outlives its limit a little: last used in frame
        // 30, it has 570 idle frames at frame 600 and stays, then 630 at frame 660 and goes. If
        // drawn again later, it is sent afresh.
        if (frameNumber_ % 60 != 0) return;
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (frameNumber_ - it->second.lastUsed < kEvictAfterFrames) { ++it; continue; }
            release(it->second);
            it = meshes_.erase(it);
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            if (frameNumber_ - it->second.lastUsed < kEvictAfterFrames) { ++it; continue; }
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        }
    }

    Program mesh_, sky_, quad_;
    MeshUniforms meshU_;
    SkyUniforms skyU_;
    GLint quadViewProj_;
    GLuint instanceVbo_ = 0;
    std::uint32_t calls_ = 0;
    std::vector<TextureUpload> uploads_;
    GLuint emptyVao_ = 0, quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    GLuint screenVao_ = 0, screenVbo_ = 0, screenIbo_ = 0;
    // Number of quads the index buffer covers; it only grows.
    std::size_t quadCapacity_ = 0;
    // Holds the pixel on the CPU side. Its GPU copy sits in textures_ like the rest, so it can be
    // evicted and sent again.
    std::unique_ptr<Texture> white_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::uint64_t frameNumber_ = 0;
    int width_ = 1, height_ = 1;
    std::string name_;
};

}  // namespace

// Links the programs one after another and returns the first error, whose text names the program.
// The backend is built only once all three have linked.
Result<std::unique_ptr<RenderBackend>> makeGlBackend() {
    auto mesh = link(gl_shaders::kMeshVertex, gl_shaders::kMeshFragment, "mesh");
    if (!mesh) return Error{mesh.error()};
    auto sky = link(gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, "sky");
    if (!sky) return Error{sky.error()};
    auto quad = link(gl_shaders::kQuadVertex, gl_shaders::kQuadFragment, "sprite");
    if (!quad) return Error{quad.error()};
    return std::unique_ptr<RenderBackend>(std::make_unique<GlBackend>(std::move(*mesh), std::move(*sky), std::move(*quad)));
}

}  // namespace platform
