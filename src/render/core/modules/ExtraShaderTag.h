#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object/TypeInfo.h"
#include "render/core/pipeline/PipelineSteps.h"

namespace SrpEngine::Modules {

/// The shader pass names that the draw passes render besides their own: one list for every camera and one for the
/// UI camera. Scripts edit them at run time; `Session` counts the edits, so that the draw passes merge the lists
/// again only after one. A service; the engine host starts it last and disposes it first.
class ExtraShaderTag {
public:
    static void Describe(Engine::TypeBuilder<ExtraShaderTag>& type);

    ExtraShaderTag();
    ~ExtraShaderTag();

    /// Made and initialised on first use; after a shut-down only the engine host initialises it again, in its turn.
    static ExtraShaderTag& Instance();

    void Initialize();
    /// Empties both lists; the session keeps counting.
    void Dispose();
    int Session() const { return names.session; }

    /// The live lists of pass ids.
    const std::vector<int>& GetExtraShaderTags() const { return names.extra; }
    const std::vector<int>& GetExtraUIShaderTags() const { return names.extraUI; }
    int GetTagId(const std::string& tagName);

    void AddShaderTag(const std::string& tagName);
    void RemoveShaderTag(const std::string& tagName);
    void AddUIShaderTag(const std::string& tagName);
    void RemoveUIShaderTag(const std::string& tagName);

private:
    void Add(std::vector<int>& list, const std::string& tagName);
    void Remove(std::vector<int>& list, const std::string& tagName);

    bool isInitialized = false;
    ExtraPassNames names;
    std::unordered_map<std::string, int> map;
};

}  // namespace SrpEngine::Modules
