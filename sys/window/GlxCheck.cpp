#include "sys/window/GlxCheck.h"

#include <X11/Xlib.h>

namespace sys {

std::string displayLackingGlx() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return "";
    int opcode = 0, event = 0, error = 0;
    const bool glx = XQueryExtension(display, "GLX", &opcode, &event, &error);
    const std::string name = glx ? "" : DisplayString(display);
    XCloseDisplay(display);
    return name;
}

} // namespace sys
