#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Bytes.h"

namespace Corvane {

/// A compiled gettext catalogue (".mo", either byte order): translations by message and context, with the plural
/// rule of its header. A message it does not hold comes back as the source text, singular for a count of 1.
class GettextCatalog {
public:
    /// Throws when the bytes are no catalogue, or a string or the plural rule in it is broken.
    explicit GettextCatalog(Engine::ByteView bytes);
    GettextCatalog(GettextCatalog&&) noexcept;
    ~GettextCatalog();

    std::string GetString(std::string_view text) const;
    std::string GetPluralString(std::string_view text, std::string_view pluralText, int64_t n) const;
    std::string GetParticularString(std::string_view context, std::string_view text) const;
    std::string GetParticularPluralString(std::string_view context, std::string_view text, std::string_view pluralText,
                                          int64_t n) const;

    /// The plural form that the catalogue's rule picks for `n`.
    size_t PluralIndex(int64_t n) const;

    class Expression;

private:
    const std::vector<std::string>* Find(std::string_view context, std::string_view text) const;
    std::string Plural(std::string_view context, std::string_view text, std::string_view pluralText, int64_t n) const;
    void ReadHeader();

    std::unordered_map<std::string, std::vector<std::string>> messages;
    std::unique_ptr<Expression> plural;
    size_t pluralCount = 2;
};

}  // namespace Corvane
