/*
 * Checks that a variant collection turns keyword names into shader programs before a draw needs
 * them. Entries name a shader, a pass and its keywords; WarmUp compiles them, and the fixture's
 * helper reads the masks of the active sub-shader's compiled variants, so the test can compare the
 * state before and after. Adding an entry later puts the collection back into the state of not
 * being warmed up.
 */
#include "GraphicsTest.h"
#include "engine/graphics/ShaderVariantCollection.h"

namespace Engine {
namespace {

class ShaderVariantCollectionTest : public Testing::GraphicsTest {
protected:
    /// The keyword masks of a pass that have a program.
    static std::vector<uint64_t> Compiled(const Shader& shader, int pass) {
        std::vector<uint64_t> masks;
        for (const Shader::Variant& variant : shader.SubShaders()[shader.ActiveIndex()].passes[pass].variants) {
            masks.push_back(variant.mask);
        }
        return masks;
    }
};

TEST_F(ShaderVariantCollectionTest, WarmingUpCompilesTheListedVariantsAheadOfTheirDraws) {
    const Ref<Shader> unlit = Shader::Find("Corvane/Unlit");
    const auto collection = Create<ShaderVariantCollection>();
    // The unknown keyword does not block the entry and adds no bit: the other two make mask 3,
    // looked for below.
    EXPECT_TRUE(collection->Add({unlit, "Unlit", {"_SKINNING", "_ALPHATEST_ON", "_NOT_A_KEYWORD"}}));
    EXPECT_TRUE(collection->Add({unlit, "SRPDefaultUnlit", {}}));  // By its "LightMode" tag.
    EXPECT_FALSE(collection->Add({unlit, "Unlit", {"_SKINNING", "_ALPHATEST_ON", "_NOT_A_KEYWORD"}}));
    EXPECT_FALSE(collection->Add({Ref<Shader>(), "Unlit", {}}));
    EXPECT_EQ(collection->ShaderCount(), 1);
    // The repeated entry and the one without a shader were refused, so two of the four calls
    // count.
    EXPECT_EQ(collection->VariantCount(), 2);
    EXPECT_THAT(Compiled(*unlit, 0), testing::Not(testing::Contains(uint64_t{3})));

    EXPECT_TRUE(collection->WarmUp());
    EXPECT_TRUE(collection->IsWarmedUp());
    EXPECT_THAT(Compiled(*unlit, 0), testing::IsSupersetOf({uint64_t{0}, uint64_t{3}}));

    // Unlike a null shader, an unknown pass shows up at WarmUp, which then fails and logs once.
    collection->Add({unlit, "NoSuchPass", {}});
    EXPECT_FALSE(collection->IsWarmedUp());
    EXPECT_FALSE(collection->WarmUp());
    EXPECT_EQ(TakeLogs("has no pass \"NoSuchPass\""), 1);
}

}  // namespace
}  // namespace Engine
