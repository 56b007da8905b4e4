#pragma once

#include <string>
#include <string_view>

namespace Game {

/// Small edits of serialised asset texts.
class SrpFileUti {
public:
    /// Turns every "m_IsReadable: 0" into "m_IsReadable: 1" when `readable`, and the other way when not.
    static void SetReadable(std::string& fileString, bool readable);
    /// The whole file as UTF-8 text.
    static std::string OpenFile(std::string_view path);
    /// Replaces the file's content with the text's UTF-8 bytes, and nothing after them.
    static void SaveFile(std::string_view path, std::string_view text);
};

}  // namespace Game
