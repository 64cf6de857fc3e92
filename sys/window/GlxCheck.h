#pragma once
#include <string>

namespace sys {

// The name of the X display DISPLAY names when it answers but lacks the GLX
// extension, through which OpenGL draws on X; empty otherwise.
std::string displayLackingGlx();

} // namespace sys
