#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "engine/object/Object.h"

namespace Corvane {

/// A set of up to 32 shader keywords as bits; the names behind the indices are one table for the process.
struct ShaderKeywords {
    static void Describe(Engine::TypeBuilder<ShaderKeywords>& type);

    static constexpr int MaxKeywordCount = 32;

    /// Gives the three keywords that the actor shaders know their slots: 0 main colour, 1 tint, 2 rim.
    static void Initialize();
    /// Throws for an index outside 0..31, changing nothing.
    static void SetKeywordName(int index, std::string name);
    static const std::string& GetKeywordName(int index);

    bool IsEmpty() const { return keywords == 0; }
    void SetKeyword(int index) { keywords |= Bit(index); }
    void UnsetKeyword(int index) { keywords &= ~Bit(index); }
    void ToggleKeyword(int index) { keywords ^= Bit(index); }
    bool HasKeyword(int index) const { return (keywords & Bit(index)) != 0; }
    void Merge(const ShaderKeywords& other) { keywords |= other.keywords; }
    bool Equals(const ShaderKeywords& other) const { return keywords == other.keywords; }
    bool operator==(const ShaderKeywords& other) const = default;
    int32_t GetHashCode() const { return static_cast<int32_t>(keywords); }

    /// Calls `visit` with each set index, in ascending order.
    template <class Visit>
    void ForEach(Visit&& visit) const {
        for (uint32_t rest = keywords; rest != 0; rest &= rest - 1) {
            visit(std::countr_zero(rest));
        }
    }

    uint32_t keywords = 0;

private:
    static uint32_t Bit(int index);
};

}  // namespace Corvane
