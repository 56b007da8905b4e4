/*
 * Compiles the built-in shaders twice over, with the driver through CompileAll() and with
 * glslangValidator as an outside judge. The names come from the built-in files, so a new shader is
 * covered without touching the tests. Queue() writes each stage's source to a file and collects
 * the paths, and Validate() passes them all to one run of the validator. The last test checks
 * which sub-shader the level of detail selects.
 */
#include <fstream>

#include "GraphicsTest.h"
#include "engine/base/BuiltinFiles.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/Shader.h"
#include "support/Process.h"

namespace Engine {
namespace {

class ShaderLibraryTest : public Testing::GraphicsTest {
protected:
    /// The names of the built-in shaders, from their files.
    static std::vector<std::string> ShaderNamesIn(std::string_view extension) {
        std::vector<std::string> names;
        for (const BuiltinFiles::File& file : BuiltinFiles::All()) {
            if (file.path.starts_with("shaders/") && file.path.ends_with(extension)) {
                if (extension == ".shader") {
                    // A .shader file is JSON and is looked up by the name inside it, which it must
                    // therefore hold.
                    names.push_back(*Json::Parse(file.Contents()).Find("name")->Get<std::string>());
                } else {
                    // Other files go by their path without the 8 characters of "shaders/" and the
                    // extension: "shaders/Foo.compute" has 19 characters, and 19 - 8 - 8 leaves
                    // the 3 of "Foo".
                    names.emplace_back(file.path.substr(8, file.path.size() - 8 - extension.size()));
                }
            }
        }
        return names;
    }

    /// Queues one stage for the reference compiler, in a file named for what it is.
    void Queue(const std::vector<std::string>& parts, std::string_view stage, const std::string& label) {
        std::string text;
        for (const std::string& part : parts) {
            text += part;
        }
        // The first entry of the queue is the program, so files count from 0. The number keeps
        // names apart when labels repeat, and the extension tells the validator which stage it
        // reads.
        std::string name = fmt::format("{}-{}.{}", queued.size() - 1, label, stage);
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '/' || c == ' '; }, '_');
        // Slashes were replaced above because shader names contain them and they would point into
        // a subfolder.
        queued.push_back(folder.Write(name, text).string());
    }

    /// Runs the reference compiler once over everything queued; its complaints, or nothing.
    std::string Validate() {
        const Testing::Process::Result result = Testing::Process::Run(queued);
        // Keeps only the program's name, ready for a fresh batch.
        queued.resize(1);
        return result.exitCode == 0 ? std::string() : result.output;
    }

    // The whole command line: the program first, then one path for each queued stage.
    std::vector<std::string> queued{"glslangValidator"};
};

TEST_F(ShaderLibraryTest, EveryPassCompilesWithEachKeywordOnMesaAndTheReferenceCompiler) {
    const std::vector<std::string> names = ShaderNamesIn(".shader");
    // Guards against an empty list, with which the loop would pass without checking anything.
    ASSERT_GE(names.size(), 4u);
    for (const std::string& name : names) {
        const Ref<Shader> shader = Shader::Find(name);
        ASSERT_TRUE(shader) << name;
        EXPECT_TRUE(shader->CompileAll()) << name;
        const auto subShaders = shader->SubShaders();
        for (size_t sub = 0; sub < subShaders.size(); ++sub) {
            for (size_t pass = 0; pass < subShaders[sub].passes.size(); ++pass) {
                const size_t keywords = subShaders[sub].passes[pass].keywords.size();
                for (size_t bit = 0; bit <= keywords; ++bit) {
                    // Tries each keyword alone and finally none: two keywords give the masks 1, 2
                    // and 0. Combinations are not queued.
                    const uint64_t mask = bit == keywords ? 0 : uint64_t{1} << bit;
                    const std::string label = fmt::format("{} sub-shader {} pass {} mask {}", name, sub, pass, mask);
                    const auto index = static_cast<int>(sub);
                    const auto passIndex = static_cast<int>(pass);
                    Queue(shader->StageSources(index, passIndex, mask, Gl::StageSource::Vertex), "vert", label);
                    Queue(shader->StageSources(index, passIndex, mask, Gl::StageSource::Fragment), "frag", label);
                }
            }
        }
    }
    EXPECT_EQ(Validate(), "");
}

TEST_F(ShaderLibraryTest, EveryKernelCompilesWithEachKeyword) {
    for (const std::string& name : ShaderNamesIn(".compute")) {
        const Ref<ComputeShader> shader = ComputeShader::Find(name);
        ASSERT_TRUE(shader) << name;
        EXPECT_TRUE(shader->CompileAll()) << name;
        for (size_t kernel = 0; kernel < shader->Kernels().size(); ++kernel) {
            // Both variants of a kernel share a label; only the running number separates their
            // files.
            Queue(shader->KernelSource(static_cast<int>(kernel), 0), "comp", name);
            Queue(shader->KernelSource(static_cast<int>(kernel), 1), "comp", name);
        }
    }
    EXPECT_EQ(Validate(), "");
}

TEST_F(ShaderLibraryTest, TheLitShaderFollowsTheLevelOfDetail) {
    const Ref<Shader> lit = Shader::Find("Corvane/Lit");
    ASSERT_TRUE(lit);
    const struct {
        int maximum;
        // A sub-shader is skipped while its level is above the maximum: 300 still allows the
        // first, 299 moves on to the second, and from 150 down to 50 the third is used. -1 sets no
        // limit.
        int expected;
    } kCases[] = {{-1, 0}, {300, 0}, {299, 1}, {200, 1}, {150, 2}, {100, 2}, {50, 2}};
    for (const auto& [maximum, expected] : kCases) {
        Shader::SetGlobalMaximumLOD(maximum);
        EXPECT_EQ(lit->ActiveIndex(), expected) << maximum;
    }
    // Lifts the limit, so the lookups below run with the first sub-shader active again.
    Shader::SetGlobalMaximumLOD(-1);
    for (const char* pass : {"Forward", "Forward_Mid", "Forward_Low", "DepthOnly", "BaseOnly", "ShadowCaster"}) {
        EXPECT_GE(lit->FindPassIndex(pass), 0) << pass;
    }
    EXPECT_EQ(lit->FindPassByTag(PropertyId("ShadowCaster")), lit->FindPassIndex("ShadowCaster"));
}

}  // namespace
}  // namespace Engine
