/*
 * Runs a box culling kernel on the GPU and checks on the CPU which boxes it appends, how a keyword
 * changes the result, which arguments are refused and how asynchronous read-backs arrive. Only
 * Prepare binds the kernel's inputs, so a test calls it before dispatching that kernel. The append
 * counter is then set to zero, because appending carries on from its current value.
 */
#include "GraphicsTest.h"
#include "engine/graphics/AsyncGPUReadback.h"
#include "engine/graphics/ComputeShader.h"
#include "engine/graphics/GraphicsBuffer.h"

namespace Engine {
namespace {

class ComputeTest : public Testing::GraphicsTest {
protected:
    /// Three boxes at x = -5, 0 and 5, and planes that keep -1 < x < 6.
    void Prepare() {
        // Two vectors a box, its position first, so three boxes fill the 6 elements of 16 bytes.
        boxes->SetElements(std::vector<Vector4>{{-5, 0, 0, 0},
                                                {0.5f, 0.5f, 0.5f, 0},
                                                {0, 0, 0, 0},
                                                {0.5f, 0.5f, 0.5f, 0},
                                                {5, 0, 0, 0},
                                                {0.5f, 0.5f, 0.5f, 0}});
        // A plane keeps points where dot(xyz, p) + w is positive: for the first, x = -5 gives -4
        // and is out, while x = 5 gives 6.
        const std::vector<Vector4> planes = {{1, 0, 0, 1},    {-1, 0, 0, 6},  {0, 1, 0, 100},
                                             {0, -1, 0, 100}, {0, 0, 1, 100}, {0, 0, -1, 100}};
        Shader::SetGlobalVectorArray("_Planes", planes);
        shader->SetInt("_BoxCount", 3);
        shader->SetBufferByName(kernel, "_Boxes", boxes);
        shader->SetBufferByName(kernel, "_Visible", visible);
    }

    Ref<ComputeShader> shader = ComputeShader::Find("Culling");
    // Members are initialised in declaration order, so the shader must stay declared above this.
    int kernel = shader->FindKernel("CullBoxes");
    Ref<GraphicsBuffer> boxes = Create<GraphicsBuffer>(GraphicsBuffer::kStructured, 6, 16);
    // Room for one 4-byte index per box, so even a pass that keeps all three fits.
    Ref<GraphicsBuffer> visible = Create<GraphicsBuffer>(GraphicsBuffer::kAppend, 3, 4);
};

TEST_F(ComputeTest, AKernelAppendsWhatPassesAndCountsIt) {
    Prepare();
    visible->SetCounterValue(0);
    shader->Dispatch(kernel, 1, 1, 1);

    ASSERT_EQ(visible->CounterValue(), 2u);
    std::vector<uint32_t> found = visible->GetElements<uint32_t>(0, 2);
    // GPU threads append in no fixed order, so the indices are sorted before they are compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<uint32_t>{1, 2}));

    // The count goes into an argument record, as indirect draws read it.
    const auto arguments = Create<GraphicsBuffer>(GraphicsBuffer::kIndirectArguments, 5, 4);
    // Byte offset 4 is the second 4-byte field, read back as element 1.
    arguments->CopyCount(*visible, 4);
    EXPECT_EQ(arguments->GetElements<uint32_t>()[1], 2u);
}

TEST_F(ComputeTest, KeywordsSelectKernelVariants) {
    Prepare();
    shader->SetVector("_CullOrigin", {0, 0, 0, 1});
    shader->EnableKeyword("_CULL_BY_DISTANCE");
    visible->SetCounterValue(0);
    shader->Dispatch(kernel, 1, 1, 1);
    // The planes alone keep 2 boxes, so a count of 1 shows that the keyword's variant ran.
    EXPECT_EQ(visible->CounterValue(), 1u);
    EXPECT_EQ(shader->KernelThreadGroupSizes(kernel), Vector3Int(64, 1, 1));
}

TEST_F(ComputeTest, BadKernelsAndBuffersAreRefused) {
    EXPECT_EQ(shader->FindKernel("NoSuchKernel"), -1);
    shader->Dispatch(-1, 1, 1, 1);
    // The failed look-up and the dispatch of -1 log instead of throwing, two messages between
    // them.
    EXPECT_EQ(TakeLogs("no kernel"), 2);
    EXPECT_THROW(Create<GraphicsBuffer>(GraphicsBuffer::kStructured, 0, 4), Error);
    EXPECT_THROW(Create<GraphicsBuffer>(GraphicsBuffer::kStructured, 4, 3), Error);
    EXPECT_THROW(boxes->SetData(Bytes(17)), Error);
    EXPECT_THROW(boxes->GetData(4, 5), Error);
}

TEST_F(ComputeTest, ReadBacksArriveInALaterFrameWithoutStalling) {
    boxes->SetElements(std::vector<Vector4>(6, {1, 2, 3, 4}));
    Bytes received;
    const auto request = AsyncGPUReadback::Request(boxes, [&](AsyncGPUReadbackRequest& done) {
        EXPECT_FALSE(done.HasError());
        received = done.GetData();
    });
    const auto target = Target(2, 2, {0, 1, 0, 1});
    const auto picture = AsyncGPUReadback::Request(target);
    ASSERT_TRUE(StepUntil([&] { return request->Done() && picture->Done(); }));

    // 6 elements of 16 bytes.
    ASSERT_EQ(received.size(), 96u);
    float first[4];
    std::memcpy(first, received.data(), sizeof(first));
    EXPECT_EQ(first[2], 3.0f);
    ASSERT_EQ(picture->GetData().size(), 16u);
    // Four bytes a pixel, so byte 1 is the first pixel's green.
    EXPECT_EQ(picture->GetData()[1], 255);
    EXPECT_EQ(Service<AsyncGPUReadback>().PendingCount(), 0u);

    const auto refused = AsyncGPUReadback::Request(Ref<Texture>(Create<Texture2D>(2, 2)));
    // A refused request is done at once, so code that waits for it does not hang.
    EXPECT_TRUE(refused->Done());
    EXPECT_TRUE(refused->HasError());
    EXPECT_EQ(TakeLogs("only colour render textures"), 1);
}

}  // namespace
}  // namespace Engine
