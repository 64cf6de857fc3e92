#include "sys/window/XErrorWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "sys/log/SystemLog.h"

// Last: Xlib's macros (None, True, Bool) must not meet the headers above.
#include <X11/Xlib.h>

namespace sys {

namespace {

// Watches alive on any thread: the driver's requests may be answered on whichever thread reads the connection.
std::atomic<int> g_contextsBeingMade{0};

using ErrorKind = std::tuple<int, int, int>;

std::mutex& kindsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<ErrorKind>& kindsLogged() {
    static std::set<ErrorKind> kinds;
    return kinds;
}

// Core requests have names in Xlib's error database; an extension's request is its major and minor number.
std::string requestName(Display* display, const XErrorEvent& error) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", int(error.request_code));
    char name[128] = "";
    if (error.request_code < 128) XGetErrorDatabaseText(display, "XRequest", number, "", name, sizeof name);
    char text[192];
    std::snprintf(text, sizeof text, "%s%s%d.%d", name, *name ? " " : "", int(error.request_code),
                  int(error.minor_code));
    return text;
}

int logXError(Display* display, XErrorEvent* error) {
    if (g_contextsBeingMade > 0) return 0;
    {
        std::lock_guard<std::mutex> lock(kindsMutex());
        if (!kindsLogged().insert({error->error_code, error->request_code, error->minor_code}).second) return 0;
    }
    char code[128] = "";
    XGetErrorText(display, error->error_code, code, sizeof code);
    char line[512];
    std::snprintf(line, sizeof line,
                  "X error %s, code %d, on request %s, resource 0x%lx; later ones of this kind are not logged", code,
                  int(error->error_code), requestName(display, *error).c_str(), error->resourceid);
    writeLog(line);
    return 0;
}

// Standard error while watches live: the descriptor it had and the file that keeps what comes meanwhile.
constexpr size_t MAX_KEPT_BYTES = 8192;
std::mutex g_keepingMutex;
int g_watchesKeeping = 0;
int g_standardError = -1;
int g_kept = -1;

void startKeeping() {
    std::lock_guard<std::mutex> lock(g_keepingMutex);
    if (g_watchesKeeping++ > 0) return;
    std::fflush(stderr);
    g_kept = memfd_create("driver words", MFD_CLOEXEC);
    g_standardError = g_kept < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (g_standardError >= 0 && dup2(g_kept, STDERR_FILENO) >= 0) return;
    // Without a place to keep it, standard error stays as it is.
    if (g_standardError >= 0) close(g_standardError);
    if (g_kept >= 0) close(g_kept);
    g_standardError = g_kept = -1;
}

// What went to standard error since the first watch began, once the last one ends.
std::string stopKeeping() {
    std::lock_guard<std::mutex> lock(g_keepingMutex);
    if (--g_watchesKeeping > 0 || g_kept < 0) return "";
    std::fflush(stderr);
    dup2(g_standardError, STDERR_FILENO);
    close(g_standardError);
    std::string kept(MAX_KEPT_BYTES, '\0');
    const ssize_t length = pread(g_kept, &kept[0], kept.size(), 0);
    kept.resize(length > 0 ? size_t(length) : 0);
    close(g_kept);
    g_standardError = g_kept = -1;
    return kept;
}

Display* displayOf(void* sdlWindow) {
    if (!sdlWindow) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdlWindow), &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

} // namespace

void XErrorWatch::start() { XSetErrorHandler(logXError); }

XErrorWatch::XErrorWatch(void* sdlWindow) : m_window(sdlWindow) {
    ++g_contextsBeingMade;
    startKeeping();
}

XErrorWatch::~XErrorWatch() {
    if (Display* display = displayOf(m_window)) XSync(display, False);
    --g_contextsBeingMade;
    std::istringstream kept(stopKeeping());
    for (std::string line; std::getline(kept, line);)
        if (!line.empty()) writeLog("OpenGL driver: " + line);
}

} // namespace sys
