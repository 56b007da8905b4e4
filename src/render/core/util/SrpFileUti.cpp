#include "render/core/util/SrpFileUti.h"

#include "engine/base/Files.h"

namespace Game {

void SrpFileUti::SetReadable(std::string& fileString, bool readable) {
    const std::string_view from = readable ? "m_IsReadable: 0" : "m_IsReadable: 1";
    const std::string_view to = readable ? "m_IsReadable: 1" : "m_IsReadable: 0";
    for (size_t at = fileString.find(from); at != std::string::npos; at = fileString.find(from, at + to.size())) {
        fileString.replace(at, from.size(), to);
    }
}

std::string SrpFileUti::OpenFile(std::string_view path) {
    return Engine::Files::ReadText(Engine::Path(std::string(path)));
}

void SrpFileUti::SaveFile(std::string_view path, std::string_view text) {
    // Written whole, so that a shorter text leaves no tail of the old one.
    Engine::Files::Write(Engine::Path(std::string(path)), text);
}

}  // namespace Game
