#include "sys/gfx/DeviceExtensions.h"

#include <sstream>
#include <utility>

namespace sys::gfx {

std::string lackedExtensions(const std::string& extensions) {
    const std::pair<const char*, const char*> needed[] = {
        {"GL_ARB_framebuffer_object", "framebuffer objects"},
        {"GL_ARB_clip_control", "clip control"},
    };
    std::string lacked;
    for (const auto& [name, purpose] : needed) {
        std::istringstream names(extensions);
        bool found = false;
        for (std::string listed; !found && names >> listed;) found = listed == name;
        if (found) continue;
        lacked += (lacked.empty() ? "" : " and ") + std::string(purpose) + " (" + name + ")";
    }
    return lacked;
}

} // namespace sys::gfx
