/*
 * Draws a frame with OpenGL: instanced shapes lit by one light, an optional shadow map,
 * silhouettes of hidden characters, and 2D canvases on top. Init must succeed first, since the
 * drawing methods return at once until ready_ is set. BeginFrame then clears the target,
 * PrepareWorld plans the batches, uploads the instances and fills the shadow map, DrawWorld draws
 * the planned passes, and DrawCanvas may follow for each 2D layer. The plan, the light matrix and
 * the single instance buffer carry the work from PrepareWorld to DrawWorld. GPU timings are
 * collected from earlier frames in a ring of queries.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log/Log.h"
#include "render/Gl.h"
#include "render/Meshes.h"
#include "render/Shaders.h"

namespace render {

using engine::MeshShape;

namespace {

// Returns 0 on failure, with the driver's log (cut to 2047 characters) in `error` if the caller
// gave one. GL never hands out 0 as a shader name, so callers can test the result directly.
unsigned Compile(unsigned type, const std::string& src, std::string* error) {
    unsigned s = gl::CreateShader(type);
    const char* p = src.c_str();
    gl::ShaderSource(s, 1, &p, nullptr);
    gl::CompileShader(s);
    int ok = 0;
    gl::GetShaderiv(s, gl::COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader did not compile: ") + log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

// The header goes in front of both stages because GLSL wants the #version line before anything
// else; extra #define lines follow it there. Returns 0 on failure, and whatever was made up to
// that point is deleted.
unsigned Program(const std::string& header, const char* vs, const char* fs, std::string* error) {
    unsigned v = Compile(gl::VERTEX_SHADER, header + vs, error);
    if (!v) return 0;
    unsigned f = Compile(gl::FRAGMENT_SHADER, header + fs, error);
    if (!f) {
        gl::DeleteShader(v);
        return 0;
    }
    unsigned p = gl::CreateProgram();
    gl::AttachShader(p, v);
    gl::AttachShader(p, f);
    gl::LinkProgram(p);
    // Deleting an attached shader merely marks it: GL frees it together with the program, so
    // nothing else has to remember the two names.
    gl::DeleteShader(v);
    gl::DeleteShader(f);
    int ok = 0;
    gl::GetProgramiv(p, gl::LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader did not link: ") + log;
        gl::DeleteProgram(p);
        return 0;
    }
    return p;
}

// GL gives -1 for a name the linked program does not use, and the glUniform calls ignore location
// -1, so setting a uniform that was optimised away does no harm.
int Uniform(unsigned program, const char* name) { return gl::GetUniformLocation(program, name); }

// While a buffer is bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// Doubles from 512 until the map covers the longer side or reaches 2048, then applies the limits.
// A 1280x720 view gives 2048, or 1024 on a software renderer; a texture limit of 1024 also gives
// 1024. The result stays a power of two and does not go below 256, even if maxTextureSize is still
// 0.
int ShadowMapSize(int width, int height, bool software, int maxTextureSize) {
    const int longer = std::max(width, height);
    int size = 512;
    while (size < longer && size < 2048) size *= 2;
    if (software) size = std::min(size, 1024);
    while (size > 256 && size > maxTextureSize) size /= 2;
    return size;
}

Renderer::Renderer() = default;
Renderer::~Renderer() { Shutdown(); }

// Needs a current GL context, since `lookup` resolves the functions and everything after it
// creates GL objects. On failure it returns false and ready_ stays unset, which turns the drawing
// methods into no-ops.
bool Renderer::Init(void* (*lookup)(const char*), bool gles, std::string* error) {
    const char* missing = nullptr;
    if (!gl::Load(lookup, &missing)) {
        if (error) *error = std::string("OpenGL function missing: ") + (missing ? missing : "?");
        return false;
    }
    gles_ = gles;
    {
        // A software renderer is recognised by its name. The flag later caps the shadow map at
        // 1024 and turns on the flush halfway through the opaque pass.
        const gl::GLubyte* r = gl::GetString(gl::RENDERER);
        const std::string name = r ? reinterpret_cast<const char*>(r) : "";
        for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software"})
            software_ |= name.find(soft) != std::string::npos;
        gl::GetIntegerv(gl::MAX_TEXTURE_SIZE, &maxTextureSize_);
    }
    const std::string header = gles ? "#version 300 es\n" : "#version 330 core\n";
    // Each program is built only if the one before it succeeded, so testing the last one covers
    // them all, and `error` keeps the message of the first failure.
    sceneProgram_ = Program(header, shaders::kSceneVs, shaders::kSceneFs, error);
    shadowedProgram_ =
        sceneProgram_ ? Program(header + "#define SHADOWS 1\n", shaders::kSceneVs, shaders::kSceneFs, error) : 0;
    depthProgram_ = shadowedProgram_ ? Program(header, shaders::kDepthVs, shaders::kDepthFs, error) : 0;
    uiProgram_ = depthProgram_ ? Program(header, shaders::kUiVs, shaders::kUiFs, error) : 0;
    silhouetteProgram_ = uiProgram_ ? Program(header, shaders::kSilhouetteVs, shaders::kSilhouetteFs, error) : 0;
    if (!silhouetteProgram_) return false;

    // One buffer holds the instances of all shapes; each mesh's vertex array reads from it at the
    // offset of the batch being drawn.
    gl::GenBuffers(1, &instanceVbo_);
    for (int s = 0; s < engine::kMeshShapeCount; ++s)
        for (int d = 0; d < kDetailCount; ++d) {
            MeshData data = BuildUnitMesh(static_cast<MeshShape>(s), static_cast<Detail>(d));
            Mesh& m = meshes_[s][d];
            gl::GenVertexArrays(1, &m.vao);
            gl::BindVertexArray(m.vao);
            gl::GenBuffers(1, &m.vbo);
            gl::BindBuffer(gl::ARRAY_BUFFER, m.vbo);
            gl::BufferData(gl::ARRAY_BUFFER, data.vertices.size() * sizeof(MeshVertex), data.vertices.data(),
                           gl::STATIC_DRAW);
            gl::EnableVertexAttribArray(0);
            gl::VertexAttribPointer(0, 3, gl::FLOAT, 0, sizeof(MeshVertex), Offset(0));
            gl::EnableVertexAttribArray(1);
            gl::VertexAttribPointer(1, 3, gl::FLOAT, 0, sizeof(MeshVertex), Offset(3 * sizeof(float)));
            gl::GenBuffers(1, &m.ibo);
            // The index buffer binding is stored in the vertex array, so binding the vao is enough
            // to draw later. The ARRAY_BUFFER binding is not stored there, but each attribute
            // pointer remembers the buffer bound when it was set.
            gl::BindBuffer(gl::ELEMENT_ARRAY_BUFFER, m.ibo);
            gl::BufferData(gl::ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint16_t), data.indices.data(),
                           gl::STATIC_DRAW);
            m.indexCount = static_cast<int>(data.indices.size());
            gl::BindBuffer(gl::ARRAY_BUFFER, instanceVbo_);
            // Attributes 2 to 6 advance once per instance rather than per vertex. Their pointers
            // are left to BindInstances, because the offset differs from batch to batch.
            for (unsigned a = 2; a <= 6; ++a) {
                gl::EnableVertexAttribArray(a);
                gl::VertexAttribDivisor(a, 1);
            }
        }
    gl::BindVertexArray(0);

    // The shadow map is made at the first frame, sized to the view.
    timers_ = !gles && gl::HasTimers();
    // The queries are one contiguous block, timer frames by slots, so a single call fills the
    // whole table.
    if (timers_) gl::GenQueries(kTimerFrames * kTimerSlots, &queries_[0][0]);

    // The 2D layer.
    gl::GenVertexArrays(1, &uiVao_);
    gl::BindVertexArray(uiVao_);
    gl::GenBuffers(1, &uiVbo_);
    gl::BindBuffer(gl::ARRAY_BUFFER, uiVbo_);
    const int stride = sizeof(UiVertex);
    // Floats per attribute, in the order of UiVertex's fields. They add up to 25 floats, so the
    // offsets are 0, 12, 20, 36, 52, 68 and 84 bytes. A change to UiVertex has to be matched here
    // and in the UI shader's attribute locations.
    const int sizes[7] = {3, 2, 4, 4, 4, 4, 4};
    size_t off = 0;
    for (unsigned a = 0; a < 7; ++a) {
        gl::EnableVertexAttribArray(a);
        gl::VertexAttribPointer(a, sizes[a], gl::FLOAT, 0, stride, Offset(off));
        off += sizes[a] * sizeof(float);
    }
    gl::GenBuffers(1, &uiIbo_);
    gl::BindBuffer(gl::ELEMENT_ARRAY_BUFFER, uiIbo_);
    gl::BindVertexArray(0);

    gl::GenTextures(1, &atlasTex_);
    gl::BindTexture(gl::TEXTURE_2D, atlasTex_);
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, gl::LINEAR);
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, gl::LINEAR);
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    // Atlas rows are one byte per pixel, so the default alignment of four could misread rows whose
    // width is not a multiple of four.
    gl::PixelStorei(gl::UNPACK_ALIGNMENT, 1);
    // This reserves storage and no more; the glyphs arrive in DrawCanvas when the font marks its
    // atlas dirty.
    gl::TexImage2D(gl::TEXTURE_2D, 0, gl::R8, Font::kAtlasSize, Font::kAtlasSize, 0, gl::RED, gl::UNSIGNED_BYTE,
                   nullptr);

    // glGetError reports errors raised at any point since it was last asked, so this one check
    // covers all the setup calls above.
    ready_ = gl::GetError() == gl::NO_ERROR;
    if (!ready_ && error) *error = "OpenGL reported an error while setting up the renderer";
    return ready_;
}

// Takes the names by reference and zeroes them, so a second call does nothing and a zero fbo can
// stand for "no target" elsewhere.
void Renderer::DropDepthTarget(unsigned& fbo, unsigned& tex) {
    if (fbo) gl::DeleteFramebuffers(1, &fbo);
    if (tex) gl::DeleteTextures(1, &tex);
    fbo = tex = 0;
}

// A size of 0 differs from any size ShadowMapSize returns, so the next prepared frame with shadows
// builds a new target. The cache is told to forget because the kept map it described is gone.
void Renderer::DropShadowTarget() {
    DropDepthTarget(shadowFbo_, shadowTex_);
    DropDepthTarget(keptFbo_, keptTex_);
    shadowSize_ = 0;
    shadowCache_.Forget();
}

// Makes a square depth texture with its own framebuffer and leaves the default framebuffer bound.
// On failure the names stay set, and the caller has to drop them. `fbo` and `tex` must not hold
// live objects on entry, as they are overwritten.
bool Renderer::BuildDepthTarget(int size, unsigned& fbo, unsigned& tex) {
    gl::GenTextures(1, &tex);
    gl::BindTexture(gl::TEXTURE_2D, tex);
    // 16 bits are plenty for the light's depth range (the bias is a hundred steps), and half
    // the memory to clear, write and read back of 24.
    gl::TexImage2D(gl::TEXTURE_2D, 0, gl::DEPTH_COMPONENT16, size, size, 0, gl::DEPTH_COMPONENT, gl::UNSIGNED_SHORT,
                   nullptr);
    // Linear filtering of a compared depth texture is one hardware tap that looks at four texels.
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MIN_FILTER, gl::LINEAR);
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_MAG_FILTER, gl::LINEAR);
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_S, gl::CLAMP_TO_EDGE);
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_WRAP_T, gl::CLAMP_TO_EDGE);
    // Makes the sampler return the result of a comparison instead of a depth: a reference at or
    // nearer than the stored depth counts as lit. The filtered value is then a share of lit
    // texels.
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_COMPARE_MODE, gl::COMPARE_REF_TO_TEXTURE);
    gl::TexParameteri(gl::TEXTURE_2D, gl::TEXTURE_COMPARE_FUNC, gl::LEQUAL);
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(gl::FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(gl::FRAMEBUFFER, gl::DEPTH_ATTACHMENT, gl::TEXTURE_2D, tex, 0);
    // There is no colour attachment, so drawing to and reading from colour are switched off;
    // desktop GL may otherwise call the framebuffer incomplete.
    const unsigned none = gl::NONE;
    gl::DrawBuffers(1, &none);
    gl::ReadBuffer(gl::NONE);
    const bool ok = gl::CheckFramebufferStatus(gl::FRAMEBUFFER) == gl::FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(gl::FRAMEBUFFER, 0);
    return ok;
}

// Both maps get the same size and format, which the depth blit between them in PrepareWorld
// depends on. Failing to build the main map fails the call; failing to build the second one merely
// costs the reuse of still casters.
bool Renderer::BuildShadowTarget(int size) {
    DropShadowTarget();
    if (!BuildDepthTarget(size, shadowFbo_, shadowTex_)) {
        DropShadowTarget();
        return false;
    }
    // Without the map of still casters every caster is drawn each frame, as before.
    if (!BuildDepthTarget(size, keptFbo_, keptTex_)) DropDepthTarget(keptFbo_, keptTex_);
    shadowSize_ = size;
    return true;
}

// Clearing ready_ first makes a second call harmless, so an explicit shutdown followed by the
// destructor is fine. The GL context must still be current when it runs.
void Renderer::Shutdown() {
    if (!ready_) return;
    ready_ = false;
    for (auto& byDetail : meshes_)
        for (auto& m : byDetail) {
            gl::DeleteVertexArrays(1, &m.vao);
            gl::DeleteBuffers(1, &m.vbo);
            gl::DeleteBuffers(1, &m.ibo);
        }
    gl::DeleteBuffers(1, &instanceVbo_);
    gl::DeleteVertexArrays(1, &uiVao_);
    gl::DeleteBuffers(1, &uiVbo_);
    gl::DeleteBuffers(1, &uiIbo_);
    gl::DeleteTextures(1, &atlasTex_);
    DropShadowTarget();
    if (timers_) {
        // A query still running is ended before its name is deleted.
        if (timing_) gl::EndQuery(gl::TIME_ELAPSED);
        gl::DeleteQueries(kTimerFrames * kTimerSlots, &queries_[0][0]);
        timers_ = timing_ = false;
    }
    gl::DeleteProgram(sceneProgram_);
    gl::DeleteProgram(shadowedProgram_);
    gl::DeleteProgram(depthProgram_);
    gl::DeleteProgram(uiProgram_);
    gl::DeleteProgram(silhouetteProgram_);
}

std::string Renderer::Describe() const {
    auto str = [](unsigned e) {
        const gl::GLubyte* s = gl::GetString ? gl::GetString(e) : nullptr;
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    int samples = 0;
    gl::GetIntegerv(gl::SAMPLES, &samples);
    return str(gl::RENDERER) + ", " + str(gl::VERSION) + (samples > 1 ? ", " + std::to_string(samples) + "x MSAA" : "");
}

// GL allows one TIME_ELAPSED query at a time, so a call made while one is running is ignored.
// Timed stretches therefore have to follow one another and not nest.
void Renderer::BeginTimer(TimerSlot slot) {
    if (!timers_ || timing_) return;
    gl::BeginQuery(gl::TIME_ELAPSED, queries_[timerFrame_][slot]);
    queryUsed_[timerFrame_][slot] = true;
    timing_ = true;
}

void Renderer::EndTimer() {
    if (!timing_) return;
    gl::EndQuery(gl::TIME_ELAPSED);
    timing_ = false;
}

// Reads results without making the CPU wait for the GPU. It asks whether each used query of the
// oldest frame is available and takes the values only if all of them are. If some are not,
// timerFrame_ does not advance, and gpuTimes_ keeps its last values.
void Renderer::CollectTimers() {
    if (!timers_) return;
    // The oldest frame in flight: read it if the GPU is done with it, then reuse its queries.
    const int oldest = (timerFrame_ + 1) % kTimerFrames;
    bool any = false, ready = true;
    for (int s = 0; s < kTimerSlots && ready; ++s) {
        if (!queryUsed_[oldest][s]) continue;
        any = true;
        gl::GLuint available = 0;
        gl::GetQueryObjectuiv(queries_[oldest][s], gl::QUERY_RESULT_AVAILABLE, &available);
        ready = available != 0;
    }
    if (any && ready) {
        float ms[kTimerSlots] = {};
        for (int s = 0; s < kTimerSlots; ++s) {
            if (!queryUsed_[oldest][s]) continue;
            uint64_t ns = 0;
            gl::GetQueryObjectui64v(queries_[oldest][s], gl::QUERY_RESULT, &ns);
            // Nanoseconds to milliseconds: 2,500,000 ns becomes 2.5 ms. Slots that were not used
            // stay at 0.
            ms[s] = static_cast<float>(ns) * 1e-6f;
        }
        gpuTimes_ = {true, ms[kTimeShadow], ms[kTimeOpaque], ms[kTimeBlended], ms[kTimeUi] + ms[kTimeUi2]};
    }
    if (any && !ready) return;  // still in flight: keep this frame's slots as they are
    timerFrame_ = oldest;
    for (bool& u : queryUsed_[timerFrame_]) u = false;
}

// Starts a frame: resets the counters and drops any earlier preparation, so PrepareWorld has to
// come after it. The size given here also decides the shadow map's size, the viewport and what
// ReadPixels returns.
void Renderer::BeginFrame(int width, int height, const engine::Color& clear) {
    width_ = width;
    height_ = height;
    stats_ = {};
    canvasCalls_ = 0;
    prepared_ = false;
    CollectTimers();
    gl::BindFramebuffer(gl::FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    // glClear obeys the depth mask, so a mask left off would keep last frame's depths.
    gl::DepthMask(1);
    gl::ClearColor(clear.r, clear.g, clear.b, 1.f);
    gl::Clear(gl::COLOR_BUFFER_BIT | gl::DEPTH_BUFFER_BIT);
}

// Returns the matrix from world to the light's clip space, fitted to what the camera can see
// between floorY and topY. The rest is quantised so that small camera moves give exactly the same
// matrix: shadow edges then do not crawl.
glm::mat4 FitLight(const View& view, const Lighting& light, int mapSize) {
    // Where the camera's view meets the band of heights that hold the scene.
    glm::mat4 inv = glm::inverse(view.projection * view.view);
    glm::vec3 pts[16];
    int n = 0;
    // The inset is the share of the view's height cut off at the bottom; 0.25 moves the lower edge
    // from -1 to -0.5 in clip space, so no shadow texels are spent there.
    const float bottom = -1.f + 2.f * std::clamp(view.bottomInset, 0.f, 0.9f);
    for (float x : {-1.f, 1.f})
        for (float y : {bottom, 1.f}) {
            // Each corner of the view becomes a world-space line from the near plane to the far
            // plane, and its two crossings with the band's heights are kept: 4 corners times 2
            // heights makes 8 points.
            glm::vec4 near = inv * glm::vec4(x, y, -1.f, 1.f), far = inv * glm::vec4(x, y, 1.f, 1.f);
            glm::vec3 a = glm::vec3(near) / near.w, b = glm::vec3(far) / far.w, d = b - a;
            for (float h : {light.floorY, light.topY}) {
                // From a.y = 20 to b.y = -20, height 0 is crossed at t = 0.5. A level line has no
                // crossing and uses its near point. The clamp below keeps points on the line and
                // within 80 units of its start, so a view near the horizon does not stretch the
                // map without limit.
                float t = std::abs(d.y) > 1e-5f ? (h - a.y) / d.y : 0.f;
                t = std::clamp(t, 0.f, std::min(1.f, 80.f / std::max(glm::length(d), 1e-3f)));
                pts[n++] = a + d * t;
            }
        }
    const glm::vec3 toward = glm::normalize(light.towardLight);
    // lookAt needs an up vector that is not parallel to its direction, so a light almost straight
    // overhead switches to Z.
    const glm::vec3 up = std::abs(toward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lv = glm::lookAt(toward, glm::vec3(0.f), up);  // turns only: the origin stays put
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < n; ++i) {
        glm::vec3 q = glm::vec3(lv * glm::vec4(pts[i], 1.f));
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // A texel's size on each side, rounded up to one of 32 sizes per doubling, so that the
    // small wobble of a moving view does not change it; the window spans the view plus a
    // step and a texel of margin.
    const int size = std::max(mapSize, kShadowWindowStep + 8);
    const float room = static_cast<float>(size - kShadowWindowStep - 2);
    auto texelFor = [room](float extent) {
        const float raw = std::max(extent, 1e-3f) / room;
        // Rounds up by at most a factor of 2^(1/32), about 2%. An extent of 30 over 1000 texels is
        // 0.03 per texel; log2 times 32 is -161.9, which rounds up to -161 and gives about 0.0306.
        return std::exp2(std::ceil(std::log2(raw) * 32.f) / 32.f);
    };
    const float tx = texelFor(hi.x - lo.x), ty = texelFor(hi.y - lo.y);
    const float stepX = tx * kShadowWindowStep, stepY = ty * kShadowWindowStep;
    // The window's corner moves in whole steps of kShadowWindowStep texels, so still geometry
    // keeps falling on the same texel positions. Flooring can lose up to one step on the far side,
    // which is why `room` leaves out a step and two texels: at least one texel of margin remains
    // on either side.
    const float x0 = std::floor(lo.x / stepX) * stepX - tx, y0 = std::floor(lo.y / stepY) * stepY - ty;
    const float x1 = x0 + tx * static_cast<float>(size), y1 = y0 + ty * static_cast<float>(size);
    // Depth: 40 m towards the light for casters outside the view, 5 m beyond the floor,
    // moved in 4 m steps.
    constexpr float kDepthStep = 4.f;
    // Eye space looks along -Z, so the nearest point is at distance -hi.z. With hi.z = -3 the near
    // plane is 3 - 40 = -37, floored to -40; with lo.z = -25 the far plane is 30, raised to 32. A
    // negative near distance is valid for an orthographic projection.
    const float zNear = std::floor((-hi.z - 40.f) / kDepthStep) * kDepthStep;
    const float zFar = std::ceil((-lo.z + 5.f) / kDepthStep) * kDepthStep;
    return glm::ortho(x0, x1, y0, y1, zNear, zFar) * lv;
}

// Points attributes 2 to 6 at the batch's first instance. The draw call has no base-instance
// argument, so the start has to go into the pointers before each batch. The first 64 bytes of a
// ShapeInstance are read as four vec4s, so its layout is tied to this code.
void Renderer::BindInstances(const Mesh& mesh, size_t first) {
    gl::BindVertexArray(mesh.vao);
    gl::BindBuffer(gl::ARRAY_BUFFER, instanceVbo_);
    const size_t base = first * sizeof(engine::ShapeInstance);
    for (unsigned c = 0; c < 4; ++c)
        gl::VertexAttribPointer(2 + c, 4, gl::FLOAT, 0, sizeof(engine::ShapeInstance), Offset(base + c * 16));
    gl::VertexAttribPointer(6, 4, gl::FLOAT, 0, sizeof(engine::ShapeInstance),
                            Offset(base + offsetof(engine::ShapeInstance, color)));
}

// Widened before multiplying so that large batches do not overflow an int: 200 instances of a
// 36-index mesh make 200 * 36 / 3 = 2400 triangles.
long long Renderer::TrianglesOf(const BatchDraw& d) const {
    return static_cast<long long>(d.count) * meshes_[static_cast<int>(d.shape)][static_cast<int>(d.detail)].indexCount / 3;
}

void Renderer::DrawBatch(const BatchDraw& d) {
    const Mesh& m = meshes_[static_cast<int>(d.shape)][static_cast<int>(d.detail)];
    BindInstances(m, d.first);
    gl::DrawElementsInstanced(gl::TRIANGLES, m.indexCount, gl::UNSIGNED_SHORT, nullptr, static_cast<int>(d.count));
    ++stats_.drawCalls;
    stats_.triangles += TrianglesOf(d);
    // Shadow draws count as draw calls and triangles but not as instances, since a caster would
    // otherwise be counted again for its shadow.
    if (d.pass != Pass::Shadow) stats_.instances += static_cast<int>(d.count);
}

// Draws the shadow batches of the plan into the bound framebuffer. With no `kept` list it draws
// them whole; otherwise it draws the first kept[i] instances of batch i or, with keptPart false,
// the rest. The list is indexed by position in plan_.draws, entries of other passes included.
void Renderer::DrawCasters(const std::vector<size_t>* kept, bool keptPart) {
    auto flat = [](MeshShape s) { return s == MeshShape::Quad || s == MeshShape::Disc; };
    // The faces turned away from the light are enough to cast, and fewer to draw; flat
    // shapes have only one side, so they go in whole.
    gl::CullFace(gl::FRONT);
    for (size_t i = 0; i < plan_.draws.size(); ++i) {
        // Works on a copy, so the plan stays intact for the later passes. A batch with first 100
        // and count 30, of which 20 are kept, draws 100 to 119 for the kept part and 120 to 129
        // for the rest.
        BatchDraw d = plan_.draws[i];
        if (d.pass != Pass::Shadow) continue;
        if (kept && keptPart) {
            d.count = (*kept)[i];
        } else if (kept) {
            d.first += (*kept)[i];
            d.count -= (*kept)[i];
        }
        if (d.count == 0) continue;
        if (flat(d.shape)) gl::Disable(gl::CULL_FACE);
        else gl::Enable(gl::CULL_FACE);
        gl::FrontFace(d.mirrored ? gl::CW : gl::CCW);  // the light's eye space is not mirrored
        DrawBatch(d);
    }
}

// Does the work that must precede the world's draws. Callers may run it early to give the GPU a
// head start; otherwise DrawWorld runs it. It leaves the shadow framebuffer and viewport in place
// when shadows are drawn, and DrawWorld sets its own.
void Renderer::PrepareWorld(const engine::VisualFrame& frame, const View& view, const Lighting& light) {
    if (!ready_) return;
    prepared_ = true;
    if (light.shadows && !shadowFailed_) {
        // The size follows the view, so the target is rebuilt when a resize crosses a power of
        // two. After a failure shadowFailed_ stops further attempts, which also keeps the warning
        // from repeating every frame.
        const int want = ShadowMapSize(width_, height_, software_, maxTextureSize_);
        if (want != shadowSize_ && !BuildShadowTarget(want)) {
            shadowFailed_ = true;
            engine::Log::Warning("renderer: no shadow map on this device; drawing without shadows");
        }
    }
    preparedShadows_ = light.shadows && shadowFbo_;
    // The matrix is needed before planning, because PlanBatches takes both the camera's and the
    // light's.
    lightViewProj_ = preparedShadows_ ? FitLight(view, light, shadowSize_) : glm::mat4(1.f);
    const glm::mat4 vp = view.projection * view.view;
    const auto planStart = std::chrono::steady_clock::now();
    PlanBatches(frame, vp, lightViewProj_, preparedShadows_, plan_);
    stats_.planMs =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - planStart).count();
    stats_.culled += static_cast<int>(plan_.culled);
    if (plan_.instances.empty()) return;
    const bool keep = keepStillShadows && keptFbo_;
    if (preparedShadows_ && !keep) shadowCache_.Forget();
    // The casters in the kept map go first in their draws, before the instances go out.
    const ShadowCache::Frame* kept = preparedShadows_ && keep ? &shadowCache_.Plan(plan_, lightViewProj_) : nullptr;
    // This has to follow the cache's planning, which settles the order of instances within the
    // draws. Replacing the whole store each frame lets the driver hand out fresh memory instead of
    // waiting for draws that still read the old one.
    gl::BindBuffer(gl::ARRAY_BUFFER, instanceVbo_);
    gl::BufferData(gl::ARRAY_BUFFER, plan_.instances.size() * sizeof(engine::ShapeInstance), plan_.instances.data(),
                   gl::STREAM_DRAW);
    if (!preparedShadows_) return;

    stats_.shadowMapSize = shadowSize_;
    BeginTimer(kTimeShadow);
    gl::Enable(gl::DEPTH_TEST);
    gl::DepthFunc(gl::LEQUAL);
    gl::Disable(gl::BLEND);
    gl::DepthMask(1);
    gl::Viewport(0, 0, shadowSize_, shadowSize_);
    // Pushes the casters' depths slightly away from the light, more on steep slopes, so that a
    // surface does not shadow itself through rounding. It is switched off again after the casters,
    // or the world's own depths would shift too.
    gl::Enable(gl::POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.f);
    gl::UseProgram(depthProgram_);
    gl::UniformMatrix4fv(Uniform(depthProgram_, "u_lightViewProj"), 1, 0, &lightViewProj_[0][0]);
    // The kept map is redrawn from the still casters alone when the cache asks for it; in other
    // frames its old contents are reused.
    if (kept && kept->rebuild) {
        gl::BindFramebuffer(gl::FRAMEBUFFER, keptFbo_);
        gl::Clear(gl::DEPTH_BUFFER_BIT);
        DrawCasters(&kept->kept, true);
    }
    gl::BindFramebuffer(gl::FRAMEBUFFER, shadowFbo_);
    if (kept && kept->use) {
        // Binding FRAMEBUFFER sets both the read and the draw target, so here the read side alone
        // is moved to the kept map. The copy covers every texel and thus replaces the clear. Depth
        // blits require NEAREST and matching formats.
        gl::BindFramebuffer(gl::READ_FRAMEBUFFER, keptFbo_);
        gl::BlitFramebuffer(0, 0, shadowSize_, shadowSize_, 0, 0, shadowSize_, shadowSize_, gl::DEPTH_BUFFER_BIT,
                            gl::NEAREST);
        gl::BindFramebuffer(gl::FRAMEBUFFER, shadowFbo_);
        stats_.shadowKept = static_cast<int>(kept->keptInstances);
        stats_.shadowRebuilt = kept->rebuild;
    } else {
        gl::Clear(gl::DEPTH_BUFFER_BIT);
    }
    // Adds the casters that are not in the kept map, or all of them when that map is not in use.
    DrawCasters(kept && kept->use ? &kept->kept : nullptr, false);
    gl::Disable(gl::POLYGON_OFFSET_FILL);
    gl::Disable(gl::CULL_FACE);
    EndTimer();
    // Start the device on the map now: the world's draws wait for it, but the CPU need not.
    gl::Flush();
}

// Draws the plan in a fixed order: opaque shapes, silhouettes, characters, then blended shapes. If
// PrepareWorld has already run this frame, `frame` is not read again, so `view` and `light` should
// be the ones given then: culling and the shadow matrix were worked out from them.
void Renderer::DrawWorld(const engine::VisualFrame& frame, const View& view, const Lighting& light) {
    if (!ready_) return;
    if (!prepared_) PrepareWorld(frame, view, light);
    // Preparation is used up here, so a second world in the same frame is prepared anew rather
    // than drawn from the old plan.
    prepared_ = false;
    gl::BindFramebuffer(gl::FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width_, height_);
    if (plan_.instances.empty()) return;
    const bool shadows = preparedShadows_;
    const glm::mat4 vp = view.projection * view.view;

    gl::Enable(gl::DEPTH_TEST);
    gl::DepthFunc(gl::LEQUAL);
    gl::Disable(gl::BLEND);
    gl::DepthMask(1);

    const unsigned program = shadows ? shadowedProgram_ : sceneProgram_;
    gl::UseProgram(program);
    gl::UniformMatrix4fv(Uniform(program, "u_viewProj"), 1, 0, &vp[0][0]);
    glm::vec3 l = glm::normalize(light.towardLight);
    gl::Uniform3f(Uniform(program, "u_lightDir"), l.x, l.y, l.z);
    gl::Uniform3f(Uniform(program, "u_lightColor"), light.lightColor.x, light.lightColor.y, light.lightColor.z);
    gl::Uniform3f(Uniform(program, "u_sky"), light.sky.x, light.sky.y, light.sky.z);
    gl::Uniform3f(Uniform(program, "u_ground"), light.ground.x, light.ground.y, light.ground.z);
    if (shadows) {
        gl::UniformMatrix4fv(Uniform(program, "u_lightViewProj"), 1, 0, &lightViewProj_[0][0]);
        gl::ActiveTexture(gl::TEXTURE0);
        gl::BindTexture(gl::TEXTURE_2D, shadowTex_);
        gl::Uniform1i(Uniform(program, "u_shadow"), 0);
    }
    BeginTimer(kTimeOpaque);
    // Our world is seen through a mirrored eye space (forward is +Z), so outward faces
    // arrive on screen clockwise.
    gl::Enable(gl::CULL_FACE);
    gl::CullFace(gl::BACK);
    // A software renderer's threads start on a frame only when it is flushed, and sending
    // the world's triangles is a good part of the CPU's frame: flushed halfway, its threads
    // draw the first half while the rest is sent. (Not on a GPU, where a flush in the middle
    // of a pass can cost a tiled GPU a store and reload of the whole frame.)
    long long triangles = 0, flushAt = -1;
    if (software_) {
        // Batches of 400, 300 and 500 triangles total 1200, so flushAt is 600 and the flush comes
        // after the second batch, at 700. A flushAt of -1 means no flush is due, either because it
        // has happened or because a GPU is drawing.
        for (const BatchDraw& d : plan_.draws)
            if (d.pass == Pass::Opaque) triangles += TrianglesOf(d);
        flushAt = triangles / 2;
        triangles = 0;
    }
    for (const BatchDraw& d : plan_.draws)
        if (d.pass == Pass::Opaque) {
            // A mirrored instance reverses its winding once more, so its outward faces arrive
            // counter-clockwise. DrawCasters uses the opposite pairing.
            gl::FrontFace(d.mirrored ? gl::CCW : gl::CW);
            DrawBatch(d);
            if (flushAt < 0) continue;
            triangles += TrianglesOf(d);
            if (triangles >= flushAt) {
                gl::Flush();
                flushAt = -1;
            }
        }
    // The characters last: first their silhouettes where the world stands in front of them,
    // then themselves, which cover their silhouettes wherever they are in sight (so one
    // character never shows another's silhouette across it).
    if (DrawSilhouettes(vp, view.projection)) {
        // DrawSilhouettes restores blending and the depth state itself but leaves its own program
        // bound and culling off.
        gl::UseProgram(program);
        gl::Enable(gl::CULL_FACE);
        gl::CullFace(gl::BACK);
    }
    for (const BatchDraw& d : plan_.draws)
        if (d.pass == Pass::Figure) {
            gl::FrontFace(d.mirrored ? gl::CCW : gl::CW);
            DrawBatch(d);
        }
    EndTimer();
    BeginTimer(kTimeBlended);
    // Blended shapes are tested against the depths already drawn but do not write their own, so
    // they do not cut holes in one another. Colours are expected premultiplied by alpha, and the
    // plan's order is the order of blending.
    gl::Enable(gl::BLEND);
    gl::BlendFunc(gl::ONE, gl::ONE_MINUS_SRC_ALPHA);
    gl::DepthMask(0);
    for (const BatchDraw& d : plan_.draws)
        if (d.pass == Pass::Blended) DrawBatch(d);
    EndTimer();
    gl::DepthMask(1);
    gl::Disable(gl::BLEND);
    gl::Disable(gl::CULL_FACE);
    gl::BindVertexArray(0);
}

// Returns true if it drew, which tells the caller that program and culling have changed. It must
// run after the opaque pass, whose depths it compares against, and before the characters write
// theirs.
bool Renderer::DrawSilhouettes(const glm::mat4& vp, const glm::mat4& projection) {
    bool any = false;
    for (const BatchDraw& d : plan_.draws) any |= d.pass == Pass::Silhouette;
    if (!any || !drawSilhouettes) return false;
    // Only where the character lies behind what is drawn already, by more than its own depth.
    gl::DepthFunc(gl::GREATER);
    gl::DepthMask(0);
    gl::Disable(gl::CULL_FACE);
    gl::Enable(gl::BLEND);
    gl::BlendFunc(gl::ONE, gl::ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(silhouetteProgram_);
    gl::UniformMatrix4fv(Uniform(silhouetteProgram_, "u_viewProj"), 1, 0, &vp[0][0]);
    // Clip depth per world unit along the view: exact for our orthographic camera.
    gl::Uniform1f(Uniform(silhouetteProgram_, "u_pull"), kSilhouetteDepth * std::abs(projection[2][2]));
    const engine::Color c = silhouetteColor;
    gl::Uniform4f(Uniform(silhouetteProgram_, "u_color"), c.r * c.a, c.g * c.a, c.b * c.a, c.a);  // premultiplied
    for (const BatchDraw& d : plan_.draws)
        if (d.pass == Pass::Silhouette) DrawBatch(d);
    gl::Disable(gl::BLEND);
    gl::DepthMask(1);
    gl::DepthFunc(gl::LEQUAL);
    return true;
}

// Draws one canvas as a single indexed call. Text must already be laid out in the canvas, so that
// the font's atlas holds its glyphs before the upload below.
void Renderer::DrawCanvas(const Canvas& canvas, Font& font, bool depthTest) {
    if (!ready_ || canvas.vertices().empty()) return;
    gl::ActiveTexture(gl::TEXTURE0);
    gl::BindTexture(gl::TEXTURE_2D, atlasTex_);
    // The whole atlas is sent again when anything in it has changed, and marking it uploaded keeps
    // later canvases from repeating that.
    if (font.atlasDirty()) {
        gl::PixelStorei(gl::UNPACK_ALIGNMENT, 1);
        gl::TexSubImage2D(gl::TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, gl::RED, gl::UNSIGNED_BYTE,
                          font.atlas().data());
        font.MarkAtlasUploaded();
    }
    gl::BindVertexArray(uiVao_);
    gl::BindBuffer(gl::ARRAY_BUFFER, uiVbo_);
    const auto& v = canvas.vertices();
    gl::BufferData(gl::ARRAY_BUFFER, v.size() * sizeof(UiVertex), v.data(), gl::STREAM_DRAW);
    size_t quads = canvas.quadCount();
    if (quads > uiQuadCapacity_) {
        // Grows to at least double, so a slowly growing canvas does not rebuild the indices every
        // frame: from 100, a need for 130 gives 200. The indices depend on the quad's number
        // alone, so they stay valid for later canvases.
        uiQuadCapacity_ = std::max(quads, uiQuadCapacity_ * 2);
        std::vector<uint32_t> idx;
        idx.reserve(uiQuadCapacity_ * 6);
        // Quad q owns vertices 4q to 4q + 3, so quad 1 becomes triangles 4, 5, 6 and 4, 6, 7. The
        // canvas has to emit its vertices in groups of four, going around each quad.
        for (uint32_t q = 0; q < uiQuadCapacity_; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(q * 4 + k);
        gl::BindBuffer(gl::ELEMENT_ARRAY_BUFFER, uiIbo_);
        gl::BufferData(gl::ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), gl::STATIC_DRAW);
    }
    // Panels in the world hide behind what stands in front of them but do not hide anything.
    if (depthTest) {
        gl::Enable(gl::DEPTH_TEST);
        gl::DepthFunc(gl::LEQUAL);
        gl::DepthMask(0);
    } else {
        gl::Disable(gl::DEPTH_TEST);
    }
    gl::Disable(gl::CULL_FACE);
    gl::Enable(gl::BLEND);
    gl::BlendFunc(gl::ONE, gl::ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(uiProgram_);
    gl::Uniform2f(Uniform(uiProgram_, "u_screen"), canvas.width(), canvas.height());
    gl::Uniform1i(Uniform(uiProgram_, "u_atlas"), 0);
    // The frame's first canvas is timed in one slot and later ones in the other, as one slot
    // cannot hold two separate stretches; CollectTimers adds the two.
    BeginTimer(canvasCalls_++ == 0 ? kTimeUi : kTimeUi2);
    gl::DrawElements(gl::TRIANGLES, static_cast<int>(quads * 6), gl::UNSIGNED_INT, nullptr);
    EndTimer();
    ++stats_.drawCalls;
    gl::Disable(gl::BLEND);
    gl::DepthMask(1);
    gl::Disable(gl::DEPTH_TEST);
    gl::BindVertexArray(0);
}

// Reads the default framebuffer, so call it after drawing and before the buffers are swapped, when
// the back buffer's contents become undefined. On a GL error it returns false and leaves `rgba`
// untouched, though width and height are already set.
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!ready_ || width_ <= 0 || height_ <= 0) return false;
    width = width_;
    height = height_;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
    gl::BindFramebuffer(gl::FRAMEBUFFER, 0);
    gl::PixelStorei(gl::PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, gl::RGBA, gl::UNSIGNED_BYTE, raw.data());
    if (gl::GetError() != gl::NO_ERROR) return false;
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns rows from the bottom up, while callers get them from the top down. With a height
    // of 3, output row 0 comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy(raw.begin() + (height - 1 - y) * row, raw.begin() + (height - y) * row, rgba.begin() + y * row);
    return true;
}

}  // namespace render
