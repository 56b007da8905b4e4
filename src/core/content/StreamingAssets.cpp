#include "core/content/StreamingAssets.h"

#include "engine/base/Error.h"
#include "engine/device/Application.h"

namespace Corvane {
namespace {

/// A package path from a script, or empty when it would leave the package. The root is "".
std::optional<Engine::Path> InPackage(std::string_view relative) {
    if (relative.empty()) {
        return Engine::Application::PackageFolder();
    }
    if (!Engine::Files::StaysInside(relative)) {
        return std::nullopt;
    }
    return Engine::Application::PackageFolder() / relative;
}

}  // namespace

void StreamingAssets::Describe(Engine::TypeBuilder<StreamingAssets>& type) {
    type.Named("Corvane.StreamingAssets");
    type.Static<&StreamingAssets::ReadAllText>("ReadAllText");
    type.Static<&StreamingAssets::Existed>("Existed");
}

std::string StreamingAssets::ReadAllText(std::string_view filePath) {
    const std::optional<Engine::Path> path = InPackage(filePath);
    if (!path || filePath.empty()) {
        Engine::Throw("\"{}\" is no file of the package", filePath);
    }
    std::string text = Engine::Files::ReadText(*path);
    for (char& c : text) {
        if (static_cast<unsigned char>(c) > 127) {
            c = '?';
        }
    }
    return text;
}

bool StreamingAssets::Existed(std::string_view filePath) {
    const size_t slash = filePath.rfind('/');
    const std::string_view folder = slash == filePath.npos ? std::string_view() : filePath.substr(0, slash);
    const std::string_view name = slash == filePath.npos ? filePath : filePath.substr(slash + 1);
    return !name.empty() && GetFilesInDir(folder).contains(name);
}

const Engine::StringSet& StreamingAssets::GetFilesInDir(std::string_view dir) {
    auto& lookup = Engine::Service<StreamingAssets>().folderLookup;
    if (const auto known = lookup.find(dir); known != lookup.end()) {
        return known->second;
    }
    Engine::StringSet names;
    std::error_code error;
    if (const std::optional<Engine::Path> folder = InPackage(dir); folder && Engine::Files::IsFolder(*folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(*folder, error)) {
            names.insert(entry.path().filename().string());
        }
    }
    return lookup.emplace(std::string(dir), std::move(names)).first->second;
}

}  // namespace Corvane
