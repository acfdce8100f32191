#pragma once
// Draws a VisualFrame (lit, shadowed, one instanced call per shape and pass) and a Canvas
// (one call) with OpenGL 3.3 core / ES 3.0. Needs a current GL context.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/visual/VisualFrame.h"
#include "render/Batches.h"
#include "render/Canvas.h"
#include "render/Font.h"
#include "render/ShadowCache.h"

namespace render {

struct View {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    engine::Color background{0.55f, 0.8f, 0.92f, 1.f};
    // Share of the view's height at the bottom where no world is shown (the camera's strip
    // for a banner, which the front end covers): the shadows need not reach there.
    float bottomInset = 0.f;
};

struct Lighting {
    engine::Vector3 towardLight = glm::normalize(engine::Vector3(-0.45f, 1.f, -0.35f));
    engine::Vector3 lightColor{0.62f, 0.6f, 0.55f};
    engine::Vector3 sky{0.62f, 0.64f, 0.7f};
    engine::Vector3 ground{0.42f, 0.4f, 0.42f};
    bool shadows = true;
    // Heights between which the shadow map must cover what the camera sees.
    float floorY = -0.5f, topY = 6.f;
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // drawn in the opaque and blended passes
    int culled = 0;     // left out, off screen
    long long triangles = 0;  // both passes
    int shadowMapSize = 0;    // texels on a side, 0 when no shadow was drawn
    int shadowKept = 0;       // casters taken from the map of still ones, not drawn again
    bool shadowRebuilt = false;  // ... which was drawn anew this frame
    float planMs = 0;         // CPU: sorting the frame into batches
};

// Where the GPU's time went in a recent frame (milliseconds), measured with timer queries;
// `valid` is false where the context has no timers (OpenGL ES) or none has come back yet.
struct GpuTimes {
    bool valid = false;
    float shadowMs = 0, opaqueMs = 0, blendedMs = 0, uiMs = 0;
    float Total() const { return shadowMs + opaqueMs + blendedMs + uiMs; }
};

// The side of the shadow map for a view of `width` x `height`: the next power of two that
// covers the view's longer side, from 512 to 2048, at most 1024 on a software renderer
// (where every texel is cleared and drawn by the CPU), and never above the device's limit.
int ShadowMapSize(int width, int height, bool software, int maxTextureSize);

// The light's view and projection for a shadow map of `mapSize` texels on a side, covering
// where `view` meets the band of heights from light.floorY to light.topY. The light looks
// through a fixed origin, and its window and depth range move over the world in whole steps
// (kShadowWindowStep texels, a few metres of depth), so a camera that moves a little gives
// the very same matrix: still casters keep their texels, their shadows do not crawl, and
// the map of still casters kept between frames stays good.
inline constexpr int kShadowWindowStep = 64;
glm::mat4 FitLight(const View& view, const Lighting& light, int mapSize);

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // `gles`: the context is OpenGL ES 3.0 (else desktop 3.3 core).
    bool Init(void* (*lookup)(const char*), bool gles, std::string* error);
    void Shutdown();
    std::string Describe() const;  // vendor, renderer, version

    void BeginFrame(int width, int height, const engine::Color& clear);
    // The world in two steps, so that the CPU can get on with the frame's 2D layers while
    // the device draws the shadow map: PrepareWorld sorts the frame into batches, sends
    // them and starts the shadow map; DrawWorld then draws the lit world from the same
    // frame, view and light (preparing it first when PrepareWorld was not called). Both
    // come after BeginFrame, which sizes the frame.
    void PrepareWorld(const engine::VisualFrame& frame, const View& view, const Lighting& light = {});
    void DrawWorld(const engine::VisualFrame& frame, const View& view, const Lighting& light = {});
    // depthTest: the canvas holds panels standing in the 3D world (depth from their transform).
    void DrawCanvas(const Canvas& canvas, Font& font, bool depthTest = false);
    // The current frame's pixels, rows top to bottom, RGBA.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    const RenderStats& stats() const { return stats_; }
    const GpuTimes& gpuTimes() const { return gpuTimes_; }
    bool software() const { return software_; }

    // Keep the still casters' depth between frames (see ShadowCache); the picture is the
    // same either way, so this is only switched off to compare.
    bool keepStillShadows = true;
    // The colour of a character's silhouette where something stands in front of it; how
    // much nearer (world units along the view) that something must be than the character's
    // own surface, so that its far arm behind its body draws no silhouette on it.
    engine::Color silhouetteColor{0.22f, 0.42f, 0.95f, 0.55f};
    bool drawSilhouettes = true;  // off only to compare pictures in checks
    static constexpr float kSilhouetteDepth = 0.9f;

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    bool BuildShadowTarget(int size);
    static bool BuildDepthTarget(int size, unsigned& fbo, unsigned& tex);
    static void DropDepthTarget(unsigned& fbo, unsigned& tex);
    void DropShadowTarget();
    enum TimerSlot { kTimeShadow, kTimeOpaque, kTimeBlended, kTimeUi, kTimeUi2, kTimerSlots };
    void BeginTimer(TimerSlot slot);
    void EndTimer();
    void CollectTimers();
    void BindInstances(const Mesh& mesh, size_t firstInstance);
    void DrawBatch(const BatchDraw& draw);
    long long TrianglesOf(const BatchDraw& draw) const;
    // The shadow pass's draws. With `kept` (per draw, how many of its first instances the
    // kept map holds): those first ones when `keptPart`, else the rest; without it, all.
    // False when there was none to draw (the world pass's state is as it was).
    bool DrawSilhouettes(const glm::mat4& viewProj, const glm::mat4& projection);
    void DrawCasters(const std::vector<size_t>* kept, bool keptPart);

    bool ready_ = false;
    bool gles_ = false;
    int width_ = 0, height_ = 0;
    std::array<std::array<Mesh, kDetailCount>, engine::kMeshShapeCount> meshes_{};  // by shape, then detail
    unsigned instanceVbo_ = 0;
    BatchPlan plan_;
    // Between PrepareWorld and DrawWorld: the frame is planned, and drawn with shadows
    // from this light.
    bool prepared_ = false;
    bool preparedShadows_ = false;
    glm::mat4 lightViewProj_{1.f};
    unsigned sceneProgram_ = 0, shadowedProgram_ = 0, depthProgram_ = 0, uiProgram_ = 0, silhouetteProgram_ = 0;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    unsigned keptFbo_ = 0, keptTex_ = 0;  // the still casters' map (same size and format)
    ShadowCache shadowCache_;
    int shadowSize_ = 0;
    bool shadowFailed_ = false;  // the device cannot make one: no shadows from then on
    bool software_ = false;
    int maxTextureSize_ = 2048;
    // Timer queries: a few frames in flight, read back when the GPU has them.
    static constexpr int kTimerFrames = 3;
    bool timers_ = false;
    unsigned queries_[kTimerFrames][kTimerSlots] = {};
    bool queryUsed_[kTimerFrames][kTimerSlots] = {};
    int timerFrame_ = 0;
    bool timing_ = false;
    int canvasCalls_ = 0;
    GpuTimes gpuTimes_;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    size_t uiQuadCapacity_ = 0;
    unsigned atlasTex_ = 0;
    RenderStats stats_;
};

}  // namespace render
