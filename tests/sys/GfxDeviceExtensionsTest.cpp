#include <gtest/gtest.h>

#include "sys/gfx/DeviceExtensions.h"

using sys::gfx::lackedExtensions;

TEST(GfxDeviceExtensions, NamesEachMissingExtensionWithWhatItIsFor) {
    EXPECT_EQ(lackedExtensions("GL_ARB_clip_control GL_EXT_texture_sRGB GL_ARB_framebuffer_object"), "");
    EXPECT_EQ(lackedExtensions("GL_ARB_framebuffer_object GL_EXT_texture_sRGB"), "clip control (GL_ARB_clip_control)");
    EXPECT_EQ(lackedExtensions("GL_ARB_clip_control"), "framebuffer objects (GL_ARB_framebuffer_object)");
    EXPECT_EQ(lackedExtensions(""),
              "framebuffer objects (GL_ARB_framebuffer_object) and clip control (GL_ARB_clip_control)");
    // Only a whole name counts, not one that begins alike.
    EXPECT_EQ(lackedExtensions("GL_ARB_framebuffer_object_sRGB GL_ARB_clip_control"),
              "framebuffer objects (GL_ARB_framebuffer_object)");
}
