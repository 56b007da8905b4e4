#pragma once

#include <string>
#include <utility>

#include "core/annotations/FieldAnnotation.h"

namespace Game {

/// Shows a stored field under another label in the authoring tools.
class ReNameAttribute final : public Corvane::FieldAnnotation {
public:
    explicit ReNameAttribute(std::string label) : label(std::move(label)) {}

    const std::string& Label() const { return label; }

private:
    std::string label;
};

}  // namespace Game
