#pragma once

#include <string_view>

namespace Tavrin::Engine {

// The TrueType data of the fallback font. The build compiles it into the program, so it cannot go missing.
std::string_view BuiltInFontData();

} // namespace Tavrin::Engine
