/*
 * Cuts a bracketed block out of a larger text by finding a header, then the first opening
 * character, then counting depth until the pair closes. Each failed step goes through one helper
 * that logs the reason and yields empty text.
 */
#include "core/collections/MiscUtilities.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace Game {
namespace {

std::string Fail(std::string_view text) {
    Engine::Log::Write(Engine::LogType::Error, text);
    return {};
}

}  // namespace

std::string MiscUtilities::GetContentInBracket(std::string_view content, std::string_view header, char begin,
                                               char end) {
    const size_t headerAt = content.find(header);
    if (headerAt == content.npos) {
        return Fail("[MiscUtilities.GetContentInBracket] Unable to find header in content!");
    }
    const size_t opening = content.find(begin, headerAt);
    if (opening == content.npos) {
        return Fail("[MiscUtilities.GetContentInBracket] Unable to find begin char after header!");
    }
    const char brackets[] = {begin, end};
    int depth = 1;
    size_t at = opening;
    // Only the two bracket characters move the depth. In "x{a{b}c}" the block opens at 1, depth
    // goes 2, 1, 0 at 3, 5 and 7, and the result is "{a{b}c}".
    while (depth > 0) {
        at = content.find_first_of(std::string_view(brackets, 2), at + 1);
        if (at == content.npos) {
            return Fail(Engine::FormatPattern("[MiscUtilities.GetContentInBracket] Broken pair found for {0} and {1}!",
                                              {std::string(1, begin), std::string(1, end)}));
        }
        depth += content[at] == begin ? 1 : -1;
    }
    return std::string(content.substr(opening, at - opening + 1));
}

}  // namespace Game
