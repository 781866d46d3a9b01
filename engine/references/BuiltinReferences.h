#pragma once
// The references the decoder translates itself: seven names (any case) and six numbers.

#include <string_view>

namespace velmara {

// The text of a reference written from "&" through ";" that is built in, or nullptr.
const std::string_view* BuiltinReferenceValue(std::string_view reference);

}  // namespace velmara
