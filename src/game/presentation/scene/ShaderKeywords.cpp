#include "game/presentation/scene/ShaderKeywords.h"

#include <bit>

#include "engine/base/Error.h"
#include "engine/base/Service.h"
#include "engine/object/TypeBuilder.h"

namespace Corvane {
namespace {

struct KeywordNames {
    std::array<std::string, ShaderKeywords::MaxKeywordCount> names;
};

void CheckIndex(int index) {
    if (index < 0 || index >= ShaderKeywords::MaxKeywordCount) {
        Engine::Throw("A shader keyword index must lie in 0..31, not {}", index);
    }
}

}  // namespace

void ShaderKeywords::Describe(Engine::TypeBuilder<ShaderKeywords>& type) {
    type.Named("Corvane.ShaderKeywords");
    type.Constructor<>();
    type.Stored<&ShaderKeywords::keywords>("keywords");
    type.Property<&ShaderKeywords::IsEmpty>("IsEmpty");
    type.Method<&ShaderKeywords::SetKeyword>("SetKeyword");
    type.Method<&ShaderKeywords::UnsetKeyword>("UnsetKeyword");
    type.Method<&ShaderKeywords::ToggleKeyword>("ToggleKeyword");
    type.Method<&ShaderKeywords::HasKeyword>("HasKeyword");
    type.Static<&ShaderKeywords::SetKeywordName>("SetKeywordName");
    type.Static<&ShaderKeywords::GetKeywordName>("GetKeywordName");
}

uint32_t ShaderKeywords::Bit(int index) {
    CheckIndex(index);
    return 1u << index;
}

void ShaderKeywords::Initialize() {
    SetKeywordName(0, "ENABLE_MAIN_COLOR");
    SetKeywordName(1, "ENABLE_TINT_COLOR");
    SetKeywordName(2, "ENABLE_RIM");
}

void ShaderKeywords::SetKeywordName(int index, std::string name) {
    CheckIndex(index);
    Engine::Service<KeywordNames>().names[static_cast<size_t>(index)] = std::move(name);
}

const std::string& ShaderKeywords::GetKeywordName(int index) {
    CheckIndex(index);
    return Engine::Service<KeywordNames>().names[static_cast<size_t>(index)];
}

}  // namespace Corvane
