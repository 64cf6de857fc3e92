#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sys/log/SystemLog.h"
#include "sys/window/Window.h"
#include "sys/window/XErrorWatch.h"

// Last: Xlib's macros (None, True, Bool) must not meet the headers above.
#include <X11/Xlib.h>

namespace {

std::mutex g_linesMutex;
std::vector<std::string> g_lines;

bool keepLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_linesMutex);
    g_lines.push_back(line);
    return true;
}

// A window of the game's own on SDL's X connection, where the test makes its requests.
class XErrorWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = sys::Window::create("x errors", 0, 0, 32, 32, nullptr);
        if (!m_window) GTEST_SKIP() << "no display: the test needs X (run under xvfb-run -a)";
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(m_window->nativeHandle()), &info) ||
            info.subsystem != SDL_SYSWM_X11)
            GTEST_SKIP() << "not on X11";
        m_display = info.info.x11.display;
        sys::setLogSink(keepLine);
        g_lines.clear();
    }
    void TearDown() override { sys::setLogSink(nullptr); }

    // A window id the server no longer knows.
    ::Window goneWindow() {
        const ::Window gone = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XDestroyWindow(m_display, gone);
        XSync(m_display, False);
        return gone;
    }

    std::unique_ptr<sys::Window> m_window;
    Display* m_display = nullptr;
};

} // namespace

TEST_F(XErrorWatchTest, EachKindIsLoggedOnceWithItsRequestAndResourceButNotWhileAContextIsMade) {
    const ::Window gone = goneWindow();
    for (int twice = 0; twice < 2; ++twice) XMapWindow(m_display, gone);
    const Pixmap pixmap = XCreatePixmap(m_display, DefaultRootWindow(m_display), 1, 1, 24);
    XFreePixmap(m_display, pixmap);
    XFreePixmap(m_display, pixmap);
    XSync(m_display, False);
    {
        // A driver refusing a context: the device tells of it, not the log.
        sys::XErrorWatch making(m_window->nativeHandle());
        XUnmapWindow(m_display, gone);
    }
    ASSERT_EQ(g_lines.size(), 2u) << (g_lines.empty() ? "" : g_lines.back());
    char resource[32];
    std::snprintf(resource, sizeof resource, "resource 0x%lx", gone);
    EXPECT_NE(g_lines[0].find("X error BadWindow"), std::string::npos) << g_lines[0];
    EXPECT_NE(g_lines[0].find(", code 3, on request X_MapWindow 8.0"), std::string::npos) << g_lines[0];
    EXPECT_NE(g_lines[0].find(resource), std::string::npos) << g_lines[0];
    EXPECT_NE(g_lines[1].find("X error BadPixmap"), std::string::npos) << g_lines[1];
    EXPECT_NE(g_lines[1].find(", code 4, on request X_FreePixmap 54.0"), std::string::npos) << g_lines[1];
    // The kind passed over while the context was made is still logged when it comes outside.
    XUnmapWindow(m_display, gone);
    XSync(m_display, False);
    ASSERT_EQ(g_lines.size(), 3u);
    EXPECT_NE(g_lines[2].find("request X_UnmapWindow 10.0"), std::string::npos) << g_lines[2];
}

// Standard error into a file of the test's for as long as it lives.
class StandardErrorFile {
public:
    StandardErrorFile() : m_file(std::tmpfile()), m_saved(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StandardErrorFile() {
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        std::fclose(m_file);
    }
    std::string text() const {
        std::string text(65536, '\0');
        const ssize_t length = pread(fileno(m_file), &text[0], text.size(), 0);
        text.resize(length > 0 ? size_t(length) : 0);
        return text;
    }
    // The copy reaches the file from another process: a guard against a hang, not a measure.
    bool waitFor(const std::string& words) const {
        for (int look = 0; look < 3000 && text().find(words) == std::string::npos; ++look) usleep(10000);
        return text().find(words) != std::string::npos;
    }

private:
    FILE* m_file;
    int m_saved;
};

TEST_F(XErrorWatchTest, WhatTheDriverWritesWhileAContextIsMadeReachesStandardErrorAtOnceAndTheLogAfter) {
    struct stat before {}, after {};
    {
        StandardErrorFile standardError;
        fstat(STDERR_FILENO, &before);
        {
            sys::XErrorWatch making(m_window->nativeHandle());
            std::fprintf(stderr, "libGL error: failed to load driver: swrast\n");
            EXPECT_TRUE(standardError.waitFor("swrast\n")) << "while the watch still lives";
            {
                // A watch within a watch: the log's copy waits for the outer one.
                sys::XErrorWatch inner;
                std::fprintf(stderr, "\nlast words");
            }
            EXPECT_TRUE(g_lines.empty());
        }
        ASSERT_EQ(g_lines.size(), 2u);
        EXPECT_EQ(g_lines[0], "OpenGL driver: libGL error: failed to load driver: swrast");
        EXPECT_EQ(g_lines[1], "OpenGL driver: last words");
        fstat(STDERR_FILENO, &after);
        EXPECT_EQ(after.st_ino, before.st_ino) << "standard error is itself again";
        EXPECT_EQ(after.st_dev, before.st_dev);
        // Without a kept log, standard error has the words once.
        sys::setLogSink(nullptr);
        {
            sys::XErrorWatch making;
            std::fprintf(stderr, "once\n");
        }
        EXPECT_EQ(standardError.text(), "libGL error: failed to load driver: swrast\n\nlast wordsonce\n");
    }
}

TEST(XErrorWatchDeathTest, WordsWrittenJustBeforeTheProgramDiesInsideAWatchStillReachStandardError) {
    EXPECT_DEATH(
        {
            sys::XErrorWatch making;
            std::fprintf(stderr, "the driver's last words\n");
            std::abort();
        },
        "the driver's last words");
}
