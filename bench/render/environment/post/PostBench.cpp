/*
 * Measures the post chain by time and by counters. PostChainInThePipeline draws bloom and the uber
 * composite through the engine, while SameShadersInRawGl has RawPost draw them from the same
 * shader files with plain GL calls. Both read back one pixel per frame, so the GPU's work is part
 * of the time. SteadyFrameWithEveryEffect runs a small camera with many effects and is read for
 * its counters. The two timed functions are compared with each other, so their size, clear colour
 * and passes must stay alike.
 */
#include <algorithm>
#include <array>
#include <ranges>
#include <string>

#include <epoxy/gl.h>

#include "core/engine/SRPEngine.h"
#include "engine/base/BuiltinFiles.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/GraphicsModule.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderPipeline.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/GlDevice.h"
#include "engine/graphics/volume/Volume.h"
#include "engine/object/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "render/core/RenderCoreModule.h"
#include "render/core/passes/PassesModule.h"
#include "render/core/pipeline/QVFeaturesSettings.h"
#include "render/core/pipeline/WexRenderPipelineAsset.h"
#include "render/environment/post/BloomPost.h"
#include "render/environment/post/DistortCom.h"
#include "render/environment/post/PostModule.h"
#include "support/Goal.h"
#include "support/SteadyFrames.h"

namespace SrpEngine {
namespace {

// Shared by the pipeline's target and by RawPost's surfaces, which keeps the two timed chains at
// the same number of pixels.
constexpr int kWidth = 1334;
constexpr int kHeight = 768;

/// A main camera of 1334 x 768 with a bloom volume, drawing an empty scene through the post chain.
struct PostFrame {
    // The asset gets its resources, settings and the bloom switch before it is set and the engine
    // started. The camera and its volume come after that.
    PostFrame() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterPassTypes(types);
        RegisterPostTypes(types);
        auto resources = Engine::Create<PipelineResources>();
        resources->builtinShaders.blit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.finalBlit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->postShaders.bloom = Engine::Shader::Find("Hidden/Corvane/BloomPost");
        resources->postShaders.uber = Engine::Shader::Find("Hidden/Corvane/UberPost");
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->builtinResources = resources;
        asset->srpFeaturesSetting = Engine::Create<SrpFeaturesProfile>();
        asset->optimizeSetting = Engine::Create<PipelineOptimizeSetting>();
        asset->featuresSetting = Engine::Create<FeaturesSettings>();
        asset->postProcessing.scenePostProcessing = PipelinePostProcessingSetting::Bloom;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        SRPEngine::StartUpEngine();

        target = Engine::Create<Engine::RenderTexture>(kWidth, kHeight, 24);
        auto object = Engine::GameObject::Create("MainCamera");
        object->SetTag("MainCamera");
        auto camera = object->AddComponent<Engine::Camera>();
        camera->SetTargetTexture(target);
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        // The same colour that RawPost::Frame clears to, so both chains start from the same
        // picture.
        camera->backgroundColor = {2, 1, 0.5f, 1};
        auto profile = Engine::Create<Engine::VolumeProfile>();
        auto bloom = profile->Add<Bloom>();
        bloom->intensity.Override(1.0f);
        object->AddComponent<Engine::Volume>()->SetSharedProfile(profile);
    }

    // Runs while the runtime, the asset and the target are still alive. Of these the runtime was
    // declared first and so is destroyed last.
    ~PostFrame() { SRPEngine::DisposeEngine(); }

    Engine::Runtime runtime;
    Engine::Ref<WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::RenderTexture> target;
};

/// Waits for the GPU by reading one pixel of the target.
void Sync(const Engine::Ref<Engine::RenderTexture>& target) {
    std::array<uint8_t, 4> pixel{};
    Engine::Graphics::SetRenderTarget(target);
    Engine::Service<Engine::Gl::Device>().ReadPixels({0, 0}, {1, 1}, false, pixel.data());
    benchmark::DoNotOptimize(pixel.data());
}

void PostChainInThePipeline(benchmark::State& state) {
    PostFrame frame;
    // The driver compiles what it draws with, and first touches its textures, in the first frames.
    frame.runtime.StepFrames(10);
    for (auto _ : state) {
        frame.runtime.StepFrame();
        Sync(frame.target);
    }
}

/// The bloom and uber passes compiled from the same shader files as plain GL programs, drawn as one full-screen
/// triangle each, between textures and framebuffers that they own.
class RawPost {
public:
    // Creates all programs, surfaces and fixed state once, so that Frame creates no GL object and
    // looks up no uniform. It needs a current GL context and leaves its last framebuffer and
    // texture bound.
    RawPost() {
        // The index into bloom is the index into kBloomPasses, and Frame relies on it: 0
        // prefilters, 1 and 2 blur, 3 upsamples.
        for (int pass = 0; pass < 4; ++pass) {
            bloom[static_cast<size_t>(pass)] = Program("BloomPost.glsl", kBloomPasses[pass]);
        }
        uber = Program("UberPost.glsl", "_BLOOM");
        // A location is -1 when the linked program has no such active uniform, and GL ignores a
        // glUniform call on -1, so a misspelt name here would go unnoticed.
        prefilterParams = glGetUniformLocation(bloom[0], "_Params");
        upsampleParams = glGetUniformLocation(bloom[3], "_Params");
        upsampleLowMip = glGetUniformLocation(bloom[3], "_MainTexLowMip");
        bloomParams = glGetUniformLocation(uber, "_Bloom_Params");
        bloomTexture = glGetUniformLocation(uber, "_Bloom_Texture");
        lensDirtTexture = glGetUniformLocation(uber, "_LensDirt_Texture");
        // Stays without attributes, since the vertex shader makes its positions from gl_VertexID.
        // It is there to be bound while drawing.
        glGenVertexArrays(1, &vertexArray);
        // A sampler object overrides the filter and wrap settings of the texture on its unit,
        // which is why Target sets none on the textures it makes.
        glGenSamplers(1, &sampler);
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The one surface with a depth buffer, as Frame clears colour and depth on it.
        source = Target(kWidth, kHeight, GL_RGBA8, true);
        output = Target(kWidth, kHeight, GL_RGBA8, false);
        // A single black texel bound as the lens dirt texture. It has to be cleared here because
        // the contents of newly allocated texture storage are undefined.
        black = Target(1, 1, GL_RGBA8, false);
        glBindFramebuffer(GL_FRAMEBUFFER, black.framebuffer);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // down and up have eight entries each, so the count must not go above 8.
        levels = BloomPost::LevelCount(kWidth, kHeight, 8);
        // Level 0 has the full size and each further one half of it, rounded down: 1334 x 768, 667
        // x 384, 333 x 192, 166 x 96 and so on. The max keeps a side from reaching 0, which
        // texture storage does not accept.
        for (int level = 0, width = kWidth, height = kHeight; level < levels; ++level) {
            down[static_cast<size_t>(level)] = Target(width, height, GL_R11F_G11F_B10F, false);
            up[static_cast<size_t>(level)] = Target(width, height, GL_R11F_G11F_B10F, false);
            width = std::max(1, width / 2);
            height = std::max(1, height / 2);
        }
        // Set once and not repeated in Frame, so nothing between the frames may turn these back
        // on.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }

    ~RawPost() {
        for (const Surface& surface : {source, output, black}) {
            Delete(surface);
        }
        // Stops at levels because the entries after it were never given GL objects.
        for (int level = 0; level < levels; ++level) {
            Delete(down[static_cast<size_t>(level)]);
            Delete(up[static_cast<size_t>(level)]);
        }
        for (GLuint program : bloom) {
            glDeleteProgram(program);
        }
        glDeleteProgram(uber);
        glDeleteSamplers(1, &sampler);
        glDeleteVertexArrays(1, &vertexArray);
        // The engine's device caches what is bound; it must not trust its cache after this.
        Engine::Service<Engine::Gl::Device>().ResetCache();
    }

    /// The clear, the prefilter, the pyramid down and back up, and the composite, then a read of one pixel.
    void Frame() {
        // Units 0, 1 and 2 are the ones used below: 0 for the input of each Draw, 1 for the lower
        // mip and later the bloom result, 2 for the lens dirt.
        glBindVertexArray(vertexArray);
        glBindSampler(0, sampler);
        glBindSampler(1, sampler);
        glBindSampler(2, sampler);
        glBindFramebuffer(GL_FRAMEBUFFER, source.framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(2, 1, 0.5f, 1);
        glClearDepthf(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        glUseProgram(bloom[0]);
        // glUniform writes to the program in use, so it has to follow glUseProgram. The upsample
        // program is given the same four numbers again further down, because uniforms belong to
        // one program.
        glUniform4f(prefilterParams, 0.68f, 65472.0f, 0.79f, 0.4f);
        Draw(down[0], source.texture);
        // The first blur reads the larger level above and writes up[level], which halves the size;
        // the second reads that and writes down[level] at the same size. At level 1 the path is
        // down[0] at 1334 x 768, up[1] at 667 x 384, then down[1]. Here up is scratch space, so
        // that no pass reads the texture it writes.
        for (size_t level = 1; level < static_cast<size_t>(levels); ++level) {
            glUseProgram(bloom[1]);
            Draw(up[level], down[level - 1].texture);
            glUseProgram(bloom[2]);
            Draw(down[level], up[level].texture);
        }
        glUseProgram(bloom[3]);
        glUniform4f(upsampleParams, 0.68f, 65472.0f, 0.79f, 0.4f);
        glUniform1i(upsampleLowMip, 1);
        // Walks back up to full size. The smallest level has its finished blur in down, while its
        // up still holds the half-done first blur, so the first step takes down[levels - 1] and
        // the later ones take the up just drawn. With eight levels, down[6] and down[7] make
        // up[6], then down[5] and up[6] make up[5]. The result ends in up[0], which takes at least
        // two levels.
        for (int level = levels - 2; level >= 0; --level) {
            const auto index = static_cast<size_t>(level);
            Bind(1, level == levels - 2 ? down[index + 1].texture : up[index + 1].texture);
            Draw(up[index], down[index].texture);
        }

        glUseProgram(uber);
        glUniform4f(bloomParams, 1, 1, 1, 1);
        // Tells the samplers their units. The input texture's sampler is not set in any of the
        // programs, as GL starts uniforms at 0 and Draw binds its input to unit 0.
        glUniform1i(bloomTexture, 1);
        glUniform1i(lensDirtTexture, 2);
        Bind(1, up[0].texture);
        Bind(2, black.texture);
        Draw(output, source.texture);

        std::array<uint8_t, 4> pixel{};
        // Reads from output, which the last Draw left bound as the framebuffer. As in Sync, the
        // read makes the frame wait for the GPU.
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        benchmark::DoNotOptimize(pixel.data());
    }

private:
    static constexpr const char* kBloomPasses[] = {"BLOOM_PREFILTER", "BLOOM_BLUR_FIRST", "BLOOM_BLUR_SECOND",
                                                   "BLOOM_UPSAMPLE"};

    // Plain GL names without a destructor, so copies are harmless and Delete has to be called once
    // for each surface. A depth of 0 means no depth buffer.
    struct Surface {
        GLuint texture = 0;
        GLuint depth = 0;
        GLuint framebuffer = 0;
        int width = 0;
        int height = 0;
    };

    /// A shader file with its includes written in, the full-screen pass's stage header in place of its own.
    static std::string Expanded(std::string_view file) {
        std::string text;
        for (const auto line : std::views::split(Engine::BuiltinFiles::Read("shaders/" + std::string(file)), '\n')) {
            const std::string_view view(line.begin(), line.end());
            // Has to be tested before the general include below, which would match this line too.
            // The uv declared in its place must agree in name and type with the output of the
            // vertex shader in Program.
            if (view.starts_with("#include \"FullscreenPass.glsl\"")) {
                text += "in vec2 uv;\nout vec4 fragColor;\n";
            } else if (view.starts_with("#include \"")) {
                // The text up to and including the opening quote is 10 characters long, and the
                // closing quote is one more. A line of 17 characters, #include "A.glsl", gives
                // substr(10, 6), which is A.glsl. The quote must therefore be the last character
                // of the line.
                text += Expanded(view.substr(10, view.size() - 11));
            } else {
                text += std::string(view) + "\n";
            }
        }
        return text;
    }

    static GLuint Stage(GLenum kind, const std::string& text) {
        const GLuint stage = glCreateShader(kind);
        const char* source = text.c_str();
        glShaderSource(stage, 1, &source, nullptr);
        glCompileShader(stage);
        GLint compiled = 0;
        // glCompileShader reports nothing itself, so the status is asked for. On failure the log,
        // cut to 2048 characters, goes into the error.
        glGetShaderiv(stage, GL_COMPILE_STATUS, &compiled);
        if (!compiled) {
            std::array<char, 2048> log{};
            glGetShaderInfoLog(stage, log.size(), nullptr, log.data());
            Engine::Throw("a benchmark shader does not compile: {}", log.data());
        }
        return stage;
    }

    static GLuint Program(std::string_view file, std::string_view define) {
        // The version directive has to come before all other code, so the defines and the shader
        // text are appended after this header.
        const std::string header = "#version 310 es\nprecision highp float;\nprecision highp int;\n";
        // Vertex ids 0, 1 and 2 give uv (0, 0), (2, 0) and (0, 2), and positions (-1, -1), (3, -1)
        // and (-1, 3). That one triangle covers the screen, and inside the screen uv runs from 0
        // to 1.
        const GLuint vertex = Stage(GL_VERTEX_SHADER, header + R"(
            out vec2 uv;
            void main() {
                uv = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
                gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0);
            })");
        // The defines stand ahead of the file's text, so the conditional blocks in it see them.
        // This is how four different programs come from the one bloom file.
        const GLuint fragment = Stage(
            GL_FRAGMENT_SHADER, header + "#define FRAGMENT\n#define " + std::string(define) + "\n" + Expanded(file));
        const GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        // The shaders are still attached, so GL only marks them here and frees them when the
        // program itself is deleted.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            Engine::Throw("a benchmark program does not link");
        }
        return program;
    }

    static Surface Target(int width, int height, GLenum format, bool withDepth) {
        Surface surface{.width = width, .height = height};
        glGenTextures(1, &surface.texture);
        glBindTexture(GL_TEXTURE_2D, surface.texture);
        // Storage of this kind has a fixed size and format, here with a single mip level, so
        // another size needs a new surface.
        glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
        glGenFramebuffers(1, &surface.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.texture, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &surface.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, surface.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Engine::Throw("a benchmark target is incomplete");
        }
        return surface;
    }

    static void Delete(const Surface& surface) {
        // GL skips the name 0 when deleting, so surfaces without a depth buffer need no check.
        glDeleteFramebuffers(1, &surface.framebuffer);
        glDeleteTextures(1, &surface.texture);
        glDeleteRenderbuffers(1, &surface.depth);
    }

    static void Bind(GLuint unit, GLuint texture) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, texture);
        // Puts unit 0 back as the active one, so that a plain glBindTexture elsewhere does not
        // land on the unit used here.
        glActiveTexture(GL_TEXTURE0);
    }

    static void Draw(const Surface& target, GLuint texture) {
        Bind(0, texture);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        // Needed on every draw because the levels differ in size: with the viewport of a larger
        // level, a smaller one would receive just a corner of the picture.
        glViewport(0, 0, target.width, target.height);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    std::array<GLuint, 4> bloom{};
    GLuint uber = 0;
    // Uniform locations, looked up once as a renderer keeps them.
    GLint prefilterParams = -1;
    GLint upsampleParams = -1;
    GLint upsampleLowMip = -1;
    GLint bloomParams = -1;
    GLint bloomTexture = -1;
    GLint lensDirtTexture = -1;
    GLuint vertexArray = 0;
    GLuint sampler = 0;
    Surface source;
    Surface output;
    Surface black;
    int levels = 0;
    std::array<Surface, 8> down;
    std::array<Surface, 8> up;
};

void SameShadersInRawGl(benchmark::State& state) {
    Engine::Runtime runtime({.frameStep = 0.02});
    Engine::Service<Engine::Console>().enabled = false;
    // The result is not used. The call is there so that the device has been asked for before
    // RawPost makes its first GL call.
    Engine::Service<Engine::Gl::Device>();
    // Declared after the runtime and so destroyed before it, which lets the destructor delete its
    // GL objects and reset the device's cache while the runtime still exists.
    RawPost post;
    // As the pipeline's frames before timing do, the first draws let the driver compile what it draws with.
    for (int warm = 0; warm < 10; ++warm) {
        post.Frame();
    }
    for (auto _ : state) {
        post.Frame();
    }
}

/// A main camera with every post effect and the scene distortion on, at a small size: the counters, not the time,
/// are what this measures.
struct EveryEffectFrame {
    EveryEffectFrame() : runtime({.frameStep = 0.02}) {
        Engine::Service<Engine::Console>().enabled = false;
        auto& types = Engine::Service<Engine::TypeRegistry>();
        Engine::RegisterGraphicsTypes(types);
        RegisterRenderCoreTypes(types);
        RegisterPassTypes(types);
        RegisterPostTypes(types);
        auto resources = Engine::Create<PipelineResources>();
        resources->builtinShaders.blit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.finalBlit = Engine::Shader::Find("Hidden/Corvane/Copy");
        resources->builtinShaders.copyDepth = Engine::Shader::Find("Hidden/Corvane/CopyDepth");
        PipelineResources::PostShaders& shaders = resources->postShaders;
        shaders.bloom = Engine::Shader::Find("Hidden/Corvane/BloomPost");
        shaders.uber = Engine::Shader::Find("Hidden/Corvane/UberPost");
        shaders.colorLut = Engine::Shader::Find("Hidden/Corvane/ColorLutPost");
        shaders.depthOfField = Engine::Shader::Find("Hidden/Corvane/DepthOfFieldPost");
        shaders.ambientOcclusion = Engine::Shader::Find("Hidden/Corvane/AmbientOcclusionPost");
        shaders.motionBlur = Engine::Shader::Find("Hidden/Corvane/MotionBlurPost");
        // Radial blur is handed over as a ready material, where the effects above are handed over
        // as shaders.
        resources->postMaterials.radiaBlurMat =
            Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/RadiaBlurPost"));
        asset = Engine::Create<WexRenderPipelineAsset>();
        asset->builtinResources = resources;
        asset->srpFeaturesSetting = Engine::Create<SrpFeaturesProfile>();
        asset->optimizeSetting = Engine::Create<PipelineOptimizeSetting>();
        auto features = Engine::Create<QVFeaturesSettings>();
        features->sceneDistortSetting.enable = true;
        asset->featuresSetting = features;
        // 127 is binary 1111111, so the seven lowest bits are set, where PostFrame sets its bloom
        // value alone.
        asset->postProcessing.scenePostProcessing = 127;
        Engine::Service<Engine::RenderPipelines>().SetAsset(asset);
        SRPEngine::StartUpEngine();

        target = Engine::Create<Engine::RenderTexture>(320, 180, 24);
        auto object = Engine::GameObject::Create("MainCamera");
        object->SetTag("MainCamera");
        auto camera = object->AddComponent<Engine::Camera>();
        camera->SetTargetTexture(target);
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = {2, 1, 0.5f, 1};
        auto profile = Engine::Create<Engine::VolumeProfile>();
        profile->Add<Bloom>(true)->intensity.SetValue(1.0f);
        profile->Add<DepthOfField>(true)->mode.SetValue(DepthOfFieldMode::Kernels);
        profile->Add<AmbientOcclusion>(true)->openSSAO.SetValue(true);
        profile->Add<ColorAdjustments>(true)->saturation.SetValue(20.0f);
        auto wave = profile->Add<Distortion>(true);
        wave->mode.SetValue(DistortionMode::Wave);
        auto radial = profile->Add<RadiaBlur>(true);
        radial->blurFactor.SetValue(0.05f);
        radial->distortStrength.SetValue(0.5f);
        profile->Add<MotionBlur>(true)->waveStrength.SetValue(1.0f);
        object->AddComponent<Engine::Volume>()->SetSharedProfile(profile);
        // The distorting object is separate from the camera and brings its own material. The
        // switch for it is sceneDistortSetting.enable, set above before the engine starts.
        auto distort = Engine::GameObject::Create("distort")->AddComponent<Game::DistortCom>();
        distort->material = Engine::Create<Engine::Material>(Engine::Shader::Find("Hidden/Corvane/SceneDistort"));
    }

    ~EveryEffectFrame() { SRPEngine::DisposeEngine(); }

    Engine::Runtime runtime;
    Engine::Ref<WexRenderPipelineAsset> asset;
    Engine::Ref<Engine::RenderTexture> target;
};

/// Frames after the first few: what they allocate, what GL objects they make and which names they look up.
void SteadyFrameWithEveryEffect(benchmark::State& state) {
    EveryEffectFrame frame;
    Bench::MeasureSteadyFrames(state, frame.runtime);
}

// This goal and the two after it name the same function and differ in the counter they look at.
// Each expects exactly zero, so one allocation, object or lookup that comes back in every frame is
// enough to miss it.
const Bench::CounterGoal kEveryEffectAllocations("A steady frame with every post effect allocates nothing",
                                                 SteadyFrameWithEveryEffect, "allocations per frame", 0.0);
const Bench::CounterGoal kEveryEffectObjects("A steady frame with every post effect makes no GL object",
                                             SteadyFrameWithEveryEffect, "GL objects per frame", 0.0);
const Bench::CounterGoal kEveryEffectNames("A steady frame with every post effect hashes no name",
                                           SteadyFrameWithEveryEffect, "names looked up per frame", 0.0);

// The pipeline's function comes first and the raw GL one second, so what is judged is the engine's
// own cost on top of the same shaders.
const Bench::Goal kPostChain("Bloom and the uber composite at 1334x768, against the same shaders drawn in raw GL",
                             PostChainInThePipeline, SameShadersInRawGl, 1.15, 1.0);

}  // namespace
}  // namespace SrpEngine
