#include "core/annotations/FieldAnnotation.h"

namespace Corvane {

// The annotations are defined in their header; this gives the folder's library its one object file.
static_assert(VariableNameAttribute::kAllKinds == 0b11111);

}  // namespace Corvane
