#pragma once
#include <string>

namespace sys::gfx {

// What the 3D device needs of an OpenGL driver that its list of extensions
// (names between blanks, as GL_EXTENSIONS gives it) lacks: each as
// "clip control (GL_ARB_clip_control)", joined by " and "; empty when it has all.
std::string lackedExtensions(const std::string& extensions);

} // namespace sys::gfx
