// OpenGL 3.3 core backend. Entry points come straight from libGL (GL_GLEXT_PROTOTYPES): the
// desktop build links it, and Mesa's libGL exports every core function this file uses.
#include "platform/render/gl_backend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/render/frustum.h"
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

// The shared front of every shader: the version line, then the variant's defines.
Result<GLuint> compile(GLenum kind, const std::string& defines, const char* body, const std::string& what) {
    GLuint s = glCreateShader(kind);
    const char* parts[3] = {versionLine(), defines.c_str(), body};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char info[1024] = {0};
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    glDeleteShader(s);
    return fail("GL: the " + what + " shader does not compile: " + info);
}

// A plain handle: copying it copies the id, not the GL object, and nothing is freed when it goes
// out of scope. GlBackend's destructor deletes the programs.
struct Program {
    GLuint id = 0;
    // Gives -1 for a name the linked program doesn't use, and glUniform calls silently ignore -1.
    // A misspelt name therefore shows up as a missing effect, not as an error.
    GLint at(const char* name) const { return glGetUniformLocation(id, name); }
};

Result<Program> link(const char* vertex, const char* fragment, const std::string& what, const std::string& defines = {}) {
    auto vs = compile(GL_VERTEX_SHADER, defines, vertex, what);
    if (!vs) return Error{vs.error()};
    auto fs = compile(GL_FRAGMENT_SHADER, defines, fragment, what);
    if (!fs) {
        glDeleteShader(*vs);
        return Error{fs.error()};
    }
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, *vs);
    glAttachShader(p.id, *fs);
    glLinkProgram(p.id);
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (ok) return p;
    char info[1024] = {0};
    glGetProgramInfoLog(p.id, sizeof info, nullptr, info);
    glDeleteProgram(p.id);
    return fail("GL: the " + what + " program does not link: " + info);
}

// What a mesh batch's program is built for: its look, and the frame's point lights and fog.
enum class Lighting { Unlit, Baked, Live };
struct MeshVariant {
    bool textured = false;
    Lighting lighting = Lighting::Unlit;
    int points = 0;  // live lighting only
    bool fog = false;

    // Its slot among kMeshVariants (unlit and baked looks leave their point-light slots empty).
    int index() const { return ((static_cast<int>(lighting) * (kMaxPointLights + 1) + points) * 2 + textured) * 2 + fog; }
    std::string defines() const {
        std::string d;
        if (textured) d += "#define TEXTURED\n";
        if (lighting == Lighting::Baked) d += "#define LIGHTMAPPED\n";
        if (lighting == Lighting::Live) d += "#define LIT\n";
        d += "#define POINT_LIGHTS " + std::to_string(lighting == Lighting::Live ? points : 0) + "\n";
        if (fog) d += "#define FOG\n";
        return d;
    }
    std::string name() const {
        return std::string("mesh (") + (textured ? "textured, " : "") +
               (lighting == Lighting::Baked ? "lightmapped" : lighting == Lighting::Live ? "lit" : "unlit") + ", " +
               std::to_string(points) + " point lights" + (fog ? ", fog)" : ")");
    }
};
constexpr int kMeshVariants = 3 * (kMaxPointLights + 1) * 2 * 2;

// Every variant a frame can ask for; unlit and baked looks take no point lights.
std::vector<MeshVariant> allMeshVariants() {
    std::vector<MeshVariant> out;
    for (Lighting l : {Lighting::Unlit, Lighting::Baked, Lighting::Live})
        for (int points = 0; points <= (l == Lighting::Live ? kMaxPointLights : 0); ++points)
            for (bool textured : {false, true})
                for (bool fog : {false, true}) out.push_back({textured, l, points, fog});
    return out;
}

// One variant of the mesh program with its uniforms' locations (-1 where the variant has none,
// which GL ignores), and the pass whose frame values it holds.
struct MeshProgram {
    Program p;
    GLint viewProj = -1, ambient = -1, sunDir = -1, sunColor = -1, eye = -1, fog = -1, fogColor = -1, pointPos = -1,
          pointColor = -1;
    std::uint64_t setForPass = 0;
    explicit MeshProgram(Program program)
        : p(program), viewProj(p.at("uViewProj")), ambient(p.at("uAmbient")), sunDir(p.at("uSunDir")),
          sunColor(p.at("uSunColor")), eye(p.at("uEye")), fog(p.at("uFog")), fogColor(p.at("uFogColor")),
          pointPos(p.at("uPointPos")), pointColor(p.at("uPointColor")) {
        glUseProgram(p.id);
        glUniform1i(p.at("uTex"), 0);
        glUniform1i(p.at("uLightmap"), 1);
    }
};

Result<std::vector<std::optional<MeshProgram>>> linkMeshPrograms() {
    std::vector<std::optional<MeshProgram>> programs(kMeshVariants);
    for (const MeshVariant& v : allMeshVariants()) {
        auto p = link(gl_shaders::kMeshVertex, gl_shaders::kMeshFragment, v.name(), v.defines());
        if (!p) {
            for (auto& made : programs)
                if (made) glDeleteProgram(made->p.id);
            return Error{p.error()};
        }
        programs[v.index()].emplace(*p);
    }
    return programs;
}

struct SkyUniforms {
    GLint turnProj, top, horizon, bottom;
    explicit SkyUniforms(const Program& p)
        : turnProj(p.at("uTurnProj")), top(p.at("uTop")), horizon(p.at("uHorizon")), bottom(p.at("uBottom")) {}
};

// The sky dome: rings of the unit sphere from the nadir to the zenith, the upper ones closer
// together toward the horizon, where the gradient turns fastest. Triangles as index triples.
struct Dome {
    std::vector<Vec3> points;
    std::vector<GLuint> indices;
};

Dome makeDome() {
    constexpr int kSegments = 24, kUpper = 12;
    std::vector<float> heights = {-1.0f, -0.5f, -0.25f, -0.1667f, -0.0833f};
    for (int k = 0; k < kUpper; ++k) heights.push_back(static_cast<float>(k * k) / (kUpper * kUpper));
    heights.push_back(1.0f);
    Dome d;
    for (float y : heights) {
        float r = std::sqrt(std::max(0.0f, 1 - y * y));
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / kSegments;
            d.points.push_back({r * std::cos(a), y, r * std::sin(a)});
        }
    }
    const auto row = static_cast<GLuint>(kSegments + 1);
    for (GLuint ring = 0; ring + 1 < heights.size(); ++ring)
        for (GLuint s = 0; s < static_cast<GLuint>(kSegments); ++s) {
            GLuint a = ring * row + s, b = a + 1, c = a + row, e = c + 1;
            for (GLuint i : {a, c, b, b, c, e}) d.indices.push_back(i);
        }
    return d;
}

// The mesh shader's per-instance inputs: a matrix takes four locations, one per column.
constexpr GLuint kInstanceModel = 4, kInstanceColor = 8, kInstanceLightmapST = 9;

void setVec3(GLint at, Vec3 v) { glUniform3f(at, v.x, v.y, v.z); }
// Alpha is dropped. The scale lets an intensity be multiplied in on the CPU, so the shader
// receives one ready colour.
void setRgb(GLint at, Color c, float scale = 1) { glUniform3f(at, c.r * scale, c.g * scale, c.b * scale); }

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;  // vertices, or indices when indexed
    bool indexed = false;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
    // A chunked mesh's element buffer holds the chunks last chosen, these.
    std::vector<bool> shown;
};

// How much a model matrix stretches the mesh's own sizes at most: its longest axis.
float axisScale(const Mat4& m) {
    float best = 0;
    for (int c = 0; c < 3; ++c) best = std::max(best, Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}.sqrLength());
    return std::sqrt(best);
}

struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;  // 0: nothing sent yet
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
    // Set when the texture dropped its pixels: the copy goes when the texture does, not by disuse.
    std::weak_ptr<const void> soleCopyOf;
    bool sole = false;
};

// How near and how far from the eye a batch's meshes reach (their bounding spheres): the
// opaque ones are drawn nearest first (what is drawn first hides what lies behind it from
// shading), and a batch wholly nearer than the fog's start takes a program without fog.
struct Reach {
    float nearest = std::numeric_limits<float>::max(), farthest = 0;
};

Reach reachOf(const MeshBatch& b, std::span<const MeshInstance> instances, Vec3 eye) {
    Vec3 centre = b.mesh->centre();
    float radius = (b.mesh->boundsMax - b.mesh->boundsMin).length() * 0.5f;
    Reach r;
    for (std::uint32_t i = b.first; i < b.first + b.count && i < instances.size(); ++i) {
        const Mat4& m = instances[i].model;
        float distance = (m.transformPoint(centre) - eye).length(), size = radius * axisScale(m);
        r.nearest = std::min(r.nearest, distance - size);
        r.farthest = std::max(r.farthest, distance + size);
    }
    return r;
}

class GlBackend : public RenderBackend {
public:
    GlBackend(std::vector<std::optional<MeshProgram>> meshPrograms, Program sky, Program quad)
        : meshPrograms_(std::move(meshPrograms)), sky_(sky), quad_(quad), skyU_(sky), quadViewProj_(quad.at("uViewProj")) {
        glGenBuffers(1, &instanceVbo_);
        glGenVertexArrays(1, &quadVao_);
        glGenBuffers(1, &quadVbo_);
        glGenBuffers(1, &quadIbo_);
        white_ = std::make_unique<Texture>(1, 1, Color::white(), "white");
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        name_ = std::string(version ? version : "OpenGL") + " on " + (device ? device : "an unknown device");
        glUseProgram(quad_.id);
        glUniform1i(quad_.at("uTex"), 0);
        makeScreenBuffers();
        makeDomeBuffers();
    }

    ~GlBackend() override {
        for (auto& [serial, m] : meshes_) release(m);
        for (auto& [serial, t] : textures_) glDeleteTextures(1, &t.id);
        for (GLuint b : {quadVbo_, quadIbo_, screenVbo_, screenIbo_, instanceVbo_, domeVbo_, domeIbo_}) glDeleteBuffers(1, &b);
        for (GLuint a : {quadVao_, screenVao_, domeVao_}) glDeleteVertexArrays(1, &a);
        for (auto& m : meshPrograms_)
            if (m) glDeleteProgram(m->p.id);
        for (GLuint p : {sky_.id, quad_.id}) glDeleteProgram(p);
    }

    // The context's version and device, as the driver gives them.
    const char* name() const override { return name_.c_str(); }
    std::uint32_t drawCalls() const override { return calls_; }
    std::span<const TextureUpload> uploads() const override { return uploads_; }
    std::size_t gpuBytes() const override {
        std::size_t bytes = streamBytes_;
        for (const auto& [serial, m] : meshes_) bytes += m.bytes;
        for (const auto& [serial, t] : textures_) bytes += t.bytes;
        return bytes;
    }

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
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_SCISSOR_TEST);
        glUseProgram(quad_.id);
        float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
        const float pixelsToClip[16] = {2 / w, 0, 0, 0, 0, -2 / h, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        glUniformMatrix4fv(quadViewProj_, 1, GL_FALSE, pixelsToClip);
        glBindVertexArray(screenVao_);
        streamBuffer(GL_ARRAY_BUFFER, screenVbo_, screenVboBytes_, screen.vertices.size() * sizeof(DrawVertex), screen.vertices.data());
        streamBuffer(GL_ELEMENT_ARRAY_BUFFER, screenIbo_, screenIboBytes_, screen.indices.size() * sizeof(GLuint), screen.indices.data());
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

    void makeDomeBuffers() {
        Dome dome = makeDome();
        glGenVertexArrays(1, &domeVao_);
        glGenBuffers(1, &domeVbo_);
        glGenBuffers(1, &domeIbo_);
        glBindVertexArray(domeVao_);
        glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.points.size() * sizeof(Vec3)), dome.points.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.indices.size() * sizeof(GLuint)), dome.indices.data(), GL_STATIC_DRAW);
        attribute(0, 3, sizeof(Vec3), 0);
        glBindVertexArray(0);
        domeCount_ = static_cast<GLsizei>(dome.indices.size());
        streamBytes_ += dome.points.size() * sizeof(Vec3) + dome.indices.size() * sizeof(GLuint);
    }

    // A buffer refilled every frame. Each fill takes fresh storage (the driver may still be
    // drawing from the last), so a frame never waits for the one before; `held` is its size.
    void streamBuffer(GLenum target, GLuint buffer, std::size_t& held, std::size_t bytes, const void* data) {
        glBindBuffer(target, buffer);
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        streamBytes_ += bytes;
        streamBytes_ -= held;
        held = bytes;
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

    // Opaque meshes front to back, then the sky where nothing covers it, then what blends.
    void drawPass(const FrameData& frame, const CameraPass& pass) {
        ++passSerial_;
        const int* v = pass.viewport;
        glViewport(v[0], v[1], v[2], v[3]);
        const int* s = pass.scissor;
        glScissor(s[0], s[1], s[2], s[3]);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (pass.roundScissor) maskOutsideEllipse(pass);
        Mat4 viewProj = pass.projection * pass.view;
        passFrustum_.emplace(viewProj);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);  // ground quads and sprites are seen from both sides
        glDisable(GL_BLEND);
        uploadInstances(pass);
        for (std::uint32_t b : frontToBack(pass)) drawBatch(frame.environment, pass, viewProj, pass.opaqueBatches[b], batchReach_[b]);
        if (pass.clearSky) drawSky(frame.environment, pass);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const MeshBatch& b : pass.transparentBatches)
            drawBatch(frame.environment, pass, viewProj, b, reachOf(b, pass.instances, pass.position));
        drawQuads(pass, viewProj);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // A round scissor: the scissor rectangle beyond its ellipse takes the nearest depth and no
    // colour, so nothing of the pass is shaded there (the ellipse's edge held by a polygon
    // round it, the rectangle's corners falling between its segments).
    void maskOutsideEllipse(const CameraPass& pass) {
        constexpr int kSegments = 64;
        const int* v = pass.viewport;
        const int* s = pass.scissor;
        float cx = s[0] + s[2] * 0.5f, cy = s[1] + s[3] * 0.5f, rx = s[2] * 0.5f, ry = s[3] * 0.5f;
        auto ndc = [&](float x, float y) { return Vec3{(x - v[0]) / v[2] * 2 - 1, (y - v[1]) / v[3] * 2 - 1, -1}; };
        const float around = 1 / std::cos(kPi / kSegments);
        maskQuads_.clear();
        for (int i = 0; i < kSegments; ++i) {
            float a0 = 2 * kPi * static_cast<float>(i) / kSegments, a1 = 2 * kPi * static_cast<float>(i + 1) / kSegments;
            auto on = [&](float a, float r) { return ndc(cx + rx * r * std::cos(a), cy + ry * r * std::sin(a)); };
            auto edge = [](float a) { return 1 / std::max(std::fabs(std::cos(a)), std::fabs(std::sin(a))); };
            for (Vec3 p : {on(a0, around), on(a1, around), on(a1, edge(a1)), on(a0, edge(a0))})
                maskQuads_.push_back({p, {0.5f, 0.5f}, Color::white()});
        }
        glUseProgram(quad_.id);
        const Mat4 identity;
        glUniformMatrix4fv(quadViewProj_, 1, GL_FALSE, identity.m.data());
        glBindVertexArray(quadVao_);
        prepareQuadBuffers(kSegments);
        streamBuffer(GL_ARRAY_BUFFER, quadVbo_, quadVboBytes_, maskQuads_.size() * sizeof(QuadVertex), maskQuads_.data());
        bindTexture(0, nullptr);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_ALWAYS);
        glDrawElements(GL_TRIANGLES, kSegments * 6, GL_UNSIGNED_INT, nullptr);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        ++calls_;
    }

    // The opaque batches by the nearest their meshes come to the eye, nearest first.
    const std::vector<std::uint32_t>& frontToBack(const CameraPass& pass) {
        batchOrder_.resize(pass.opaqueBatches.size());
        batchReach_.resize(pass.opaqueBatches.size());
        for (std::uint32_t b = 0; b < batchOrder_.size(); ++b) {
            batchOrder_[b] = b;
            batchReach_[b] = reachOf(pass.opaqueBatches[b], pass.instances, pass.position);
        }
        std::stable_sort(batchOrder_.begin(), batchOrder_.end(), [&](std::uint32_t a, std::uint32_t b) { return batchReach_[a].nearest < batchReach_[b].nearest; });
        return batchOrder_;
    }

    // On the far plane, tested against what the opaque meshes left, writing no depth.
    void drawSky(const Environment& env, const CameraPass& pass) {
        glDepthMask(GL_FALSE);
        glUseProgram(sky_.id);
        Mat4 turn = pass.view;
        turn.m[12] = turn.m[13] = turn.m[14] = 0;
        Mat4 turnProj = pass.projection * turn;
        glUniformMatrix4fv(skyU_.turnProj, 1, GL_FALSE, turnProj.m.data());
        setRgb(skyU_.top, env.skyTop);
        setRgb(skyU_.horizon, env.skyHorizon);
        setRgb(skyU_.bottom, env.skyBottom);
        glBindVertexArray(domeVao_);
        glDrawElements(GL_TRIANGLES, domeCount_, GL_UNSIGNED_INT, nullptr);
        glDepthMask(GL_TRUE);
        ++calls_;
    }

    MeshVariant variantOf(const Environment& env, const MeshBatch& b, const Reach& reach) const {
        MeshVariant v;
        v.textured = b.texture != nullptr;
        v.lighting = b.lightmap ? Lighting::Baked : b.lit ? Lighting::Live : Lighting::Unlit;
        if (v.lighting == Lighting::Live) v.points = static_cast<int>(std::min<std::size_t>(env.pointLights.size(), kMaxPointLights));
        v.fog = env.fog && reach.farthest > env.fogStart;  // nearer, the fog's share is none
        return v;
    }

    // The variant for the batch, current and holding this pass's frame values.
    const MeshProgram& useProgram(const Environment& env, const CameraPass& pass, const Mat4& viewProj, const MeshVariant& v) {
        MeshProgram& p = *meshPrograms_[v.index()];
        glUseProgram(p.p.id);
        if (p.setForPass != passSerial_) {
            setFrameUniforms(p, env, pass, viewProj);
            p.setForPass = passSerial_;
        }
        return p;
    }

    static void setFrameUniforms(const MeshProgram& p, const Environment& env, const CameraPass& pass, const Mat4& viewProj) {
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m.data());
        setRgb(p.ambient, env.ambient);
        setVec3(p.sunDir, env.sunDirection.normalized());
        setRgb(p.sunColor, env.sunColor, env.sunIntensity);
        setVec3(p.eye, pass.position);
        glUniform2f(p.fog, env.fogStart, 1.0f / std::max(1e-4f, env.fogEnd - env.fogStart));
        setRgb(p.fogColor, env.fogColor);
        float pos[4 * kMaxPointLights] = {0}, col[4 * kMaxPointLights] = {0};
        int n = static_cast<int>(std::min<std::size_t>(env.pointLights.size(), kMaxPointLights));
        for (int i = 0; i < n; ++i) {
            const auto& l = env.pointLights[i];
            float at[4] = {l.position.x, l.position.y, l.position.z, std::max(0.01f, l.range)};
            float c[4] = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
            std::copy_n(at, 4, pos + 4 * i);
            std::copy_n(c, 4, col + 4 * i);
        }
        if (n > 0) {
            glUniform4fv(p.pointPos, n, pos);
            glUniform4fv(p.pointColor, n, col);
        }
    }

    // Every instance of the pass in one upload; each batch then points its VAO's instance
    // inputs at its own stretch of the buffer (GLES 3.0 has no base instance).
    void uploadInstances(const CameraPass& pass) {
        if (pass.instances.empty()) return;
        streamBuffer(GL_ARRAY_BUFFER, instanceVbo_, instanceBytes_, pass.instances.size() * sizeof(MeshInstance), pass.instances.data());
    }

    void drawBatch(const Environment& env, const CameraPass& pass, const Mat4& viewProj, const MeshBatch& b, const Reach& reach) {
        GpuMesh& m = gpuMesh(*b.mesh);
        if (b.count == 0 || (m.count == 0 && b.mesh->chunks.empty())) return;
        MeshVariant variant = variantOf(env, b, reach);
        useProgram(env, pass, viewProj, variant);
        if (variant.textured) bindTexture(0, b.texture);
        if (variant.lighting == Lighting::Baked) bindTexture(1, b.lightmap);
        glBindVertexArray(m.vao);
        if (!b.mesh->chunks.empty()) chooseChunks(*b.mesh, m, b, pass.instances);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        std::size_t base = std::size_t{b.first} * sizeof(MeshInstance);
        for (GLuint col = 0; col < 4; ++col)
            instanceAttribute(kInstanceModel + col, base + offsetof(MeshInstance, model) + col * 4 * sizeof(float));
        instanceAttribute(kInstanceColor, base + offsetof(MeshInstance, color));
        instanceAttribute(kInstanceLightmapST, base + offsetof(MeshInstance, lightmapST));
        if (m.indexed) glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        else glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, static_cast<GLsizei>(b.count));
        ++calls_;
    }

    // A chunked mesh drawn once takes only the chunks the pass can see (the element buffer
    // is written again only when that choice changes); drawn more than once, it takes them all.
    void chooseChunks(const MeshData& data, GpuMesh& m, const MeshBatch& b, std::span<const MeshInstance> instances) {
        chunkChoice_.assign(data.chunks.size(), true);
        if (b.count == 1 && b.first < instances.size()) {
            const Mat4& model = instances[b.first].model;
            float scale = axisScale(model);
            for (std::size_t c = 0; c < data.chunks.size(); ++c)
                chunkChoice_[c] = !passFrustum_->outside(model.transformPoint(data.chunks[c].centre), data.chunks[c].radius * scale);
        }
        if (chunkChoice_ == m.shown) return;
        m.shown = chunkChoice_;
        chosenIndices_.clear();
        for (std::size_t c = 0; c < data.chunks.size(); ++c) {
            if (!m.shown[c]) continue;
            auto from = data.indices.begin() + data.chunks[c].firstIndex;
            chosenIndices_.insert(chosenIndices_.end(), from, from + data.chunks[c].indexCount);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(chosenIndices_.size() * sizeof(GLuint)), chosenIndices_.data(), GL_STATIC_DRAW);
        m.count = static_cast<GLsizei>(chosenIndices_.size());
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
        prepareQuadBuffers(pass.quads.size() / 4);
        streamBuffer(GL_ARRAY_BUFFER, quadVbo_, quadVboBytes_, pass.quads.size() * sizeof(QuadVertex), pass.quads.data());
        for (const QuadBatch& b : pass.batches) {
            bindTexture(0, b.texture);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(b.first / 4 * 6 * sizeof(GLuint))));
            ++calls_;
        }
    }

    // Index buffer for `quads` quads (two triangles each), grown on demand; the layout lives in the VAO.
    void prepareQuadBuffers(std::size_t quads) {
        if (quads <= quadCapacity_) return;
        quadCapacity_ = std::max<std::size_t>(quads, quadCapacity_ * 2);
        std::vector<GLuint> idx;
        idx.reserve(quadCapacity_ * 6);
        for (GLuint q = 0; q < quadCapacity_; ++q)
            for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(), GL_STATIC_DRAW);
        streamBytes_ += idx.size() * sizeof(GLuint) - quadIboBytes_;
        quadIboBytes_ = idx.size() * sizeof(GLuint);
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

    GpuMesh& gpuMesh(const MeshData& data) {
        GpuMesh& m = meshes_[data.serial];
        m.lastUsed = frameNumber_;
        if (m.vao) return m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
        m.bytes = data.vertices.size() * sizeof(MeshVertex);
        attribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        attribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        attribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        attribute(3, 4, sizeof(MeshVertex), offsetof(MeshVertex, color));
        for (GLuint i = kInstanceModel; i <= kInstanceLightmapST; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        m.indexed = !data.indices.empty();
        m.count = static_cast<GLsizei>(m.indexed ? data.indices.size() : data.vertices.size());
        if (m.indexed) {
            glGenBuffers(1, &m.ibo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);  // the element binding lives in the VAO
            // A chunked mesh's indices are sent as its chunks are chosen, at most all of them.
            if (data.chunks.empty())
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(GLuint)), data.indices.data(), GL_STATIC_DRAW);
            m.bytes += data.indices.size() * sizeof(GLuint);
        }
        glBindVertexArray(0);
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
        if (!area || !t.hasPixels()) return;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        bool whole = g.version == 0 || (area->width == t.width() && area->height == t.height());
        if (whole) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                            !t.smooth ? GL_NEAREST : t.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            area = PixelRect{0, 0, t.width(), t.height()};
            // A chain of smaller copies adds a third.
            g.bytes = static_cast<std::size_t>(t.width()) * t.height() * 4 * (t.smooth && t.mipmaps ? 4 : 3) / 3;
        } else {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width());
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, area->x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, area->y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, area->x, area->y, area->width, area->height, GL_RGBA, GL_UNSIGNED_BYTE,
                            t.pixels().data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
        if (t.smooth && t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        g.version = t.version();
        uploads_.push_back({t.serial(), *area});
        if (whole && t.gpuOnly) {
            t.pixelsTaken();
            g.soleCopyOf = t.lifetime(), g.sole = true;
        }
    }

    static void release(GpuMesh& m) {
        glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        glDeleteVertexArrays(1, &m.vao);
    }

    // Meshes and textures are known by serial only, so ones that are gone are found by disuse
    // (or, for a texture whose copy is the only one, by its lifetime).
    void evict() {
        if (frameNumber_ % 60 != 0) return;
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (frameNumber_ - it->second.lastUsed < kEvictAfterFrames) { ++it; continue; }
            release(it->second);
            it = meshes_.erase(it);
        }
        for (auto it = textures_.begin(); it != textures_.end();) {
            const GpuTexture& g = it->second;
            bool unused = g.sole ? g.soleCopyOf.expired() : frameNumber_ - g.lastUsed >= kEvictAfterFrames;
            if (!unused) { ++it; continue; }
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        }
    }

    std::vector<std::optional<MeshProgram>> meshPrograms_;  // by MeshVariant::index
    Program sky_, quad_;
    SkyUniforms skyU_;
    GLint quadViewProj_;
    GLuint instanceVbo_ = 0;
    std::uint32_t calls_ = 0;
    std::vector<TextureUpload> uploads_;
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    GLuint screenVao_ = 0, screenVbo_ = 0, screenIbo_ = 0;
    GLuint domeVao_ = 0, domeVbo_ = 0, domeIbo_ = 0;
    GLsizei domeCount_ = 0;
    std::size_t quadCapacity_ = 0;
    // What the streamed buffers hold room for, and all buffers not kept per mesh.
    std::size_t instanceBytes_ = 0, quadVboBytes_ = 0, quadIboBytes_ = 0, screenVboBytes_ = 0, screenIboBytes_ = 0;
    std::size_t streamBytes_ = 0;
    std::unique_ptr<Texture> white_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    std::optional<Frustum> passFrustum_;  // the view of the pass being drawn
    std::vector<bool> chunkChoice_;
    std::vector<GLuint> chosenIndices_;
    std::vector<QuadVertex> maskQuads_;
    std::vector<std::uint32_t> batchOrder_;
    std::vector<Reach> batchReach_;
    std::uint64_t frameNumber_ = 0, passSerial_ = 0;
    int width_ = 1, height_ = 1;
    std::string name_;
};

}  // namespace

Result<std::unique_ptr<RenderBackend>> makeGlBackend() {
    auto meshes = linkMeshPrograms();
    if (!meshes) return Error{meshes.error()};
    auto sky = link(gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, "sky");
    if (!sky) return Error{sky.error()};
    auto quad = link(gl_shaders::kQuadVertex, gl_shaders::kQuadFragment, "sprite");
    if (!quad) return Error{quad.error()};
    return std::unique_ptr<RenderBackend>(std::make_unique<GlBackend>(std::move(*meshes), std::move(*sky), std::move(*quad)));
}

}  // namespace platform
