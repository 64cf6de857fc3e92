#include "sys/window/XErrorWatch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <initializer_list>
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

// Standard error while watches live runs through a pipe to a copier process, which passes each byte on to
// the real standard error at once and keeps the first of them for the log: a process that dies meanwhile
// still has its last words on the terminal.
constexpr size_t MAX_KEPT_BYTES = 8192;
std::mutex g_keepingMutex;
int g_watchesKeeping = 0;
int g_standardError = -1;
int g_kept = -1;
int g_stopCopying = -1;
pid_t g_copier = -1;

// The copier's whole life: only calls that are safe in the child of a process with threads.
[[noreturn]] void copyStandardError(int words, int stop, int standardError, int kept) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(signal, &ignore, nullptr);
    }
    char buffer[4096];
    size_t keptBytes = 0;
    bool stopping = false;
    for (;;) {
        pollfd ends[2] = {{words, POLLIN, 0}, {stop, POLLIN, 0}};
        if (!stopping && poll(ends, 2, -1) < 0 && errno != EINTR) break;
        // Once told to stop (or once the program is gone), what is left in the pipe is all there is.
        if (ends[1].revents != 0 && !stopping) {
            stopping = true;
            fcntl(words, F_SETFL, fcntl(words, F_GETFL) | O_NONBLOCK);
        }
        const ssize_t length = read(words, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR) continue;
        if (length <= 0) break;
        // A closed terminal takes nothing more, but the log's copy goes on.
        for (ssize_t at = 0, written = 0; at < length && written >= 0; at += written)
            written = write(standardError, buffer + at, size_t(length - at));
        const size_t room = MAX_KEPT_BYTES - keptBytes;
        const size_t keep = size_t(length) < room ? size_t(length) : room;
        if (keep > 0 && write(kept, buffer, keep) == ssize_t(keep)) keptBytes += keep;
    }
    _exit(0);
}

void closeAll(std::initializer_list<int*> ends) {
    for (int* end : ends)
        if (*end >= 0) {
            close(*end);
            *end = -1;
        }
}

void startKeeping() {
    std::lock_guard<std::mutex> lock(g_keepingMutex);
    if (g_watchesKeeping++ > 0) return;
    std::fflush(stderr);
    int words[2] = {-1, -1}, stop[2] = {-1, -1};
    g_kept = memfd_create("driver words", MFD_CLOEXEC);
    g_standardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (g_kept >= 0 && g_standardError >= 0 && pipe2(words, O_CLOEXEC) == 0 && pipe2(stop, O_CLOEXEC) == 0) {
        g_copier = fork();
        if (g_copier == 0) {
            close(words[1]);
            close(stop[1]);
            copyStandardError(words[0], stop[0], g_standardError, g_kept);
        }
    }
    g_stopCopying = stop[1];
    closeAll({&words[0], &stop[0]});
    if (g_copier > 0 && dup2(words[1], STDERR_FILENO) >= 0) {
        close(words[1]);
        return;
    }
    // Without a copier, standard error stays as it is.
    closeAll({&words[1], &g_stopCopying, &g_standardError, &g_kept});
    if (g_copier > 0) waitpid(g_copier, nullptr, 0);
    g_copier = -1;
}

// The copy the copier kept since the first watch began, once the last one ends, and whether it was cut.
std::string stopKeeping(bool& cut) {
    std::lock_guard<std::mutex> lock(g_keepingMutex);
    cut = false;
    if (--g_watchesKeeping > 0 || g_copier < 0) return "";
    std::fflush(stderr);
    dup2(g_standardError, STDERR_FILENO);
    closeAll({&g_stopCopying, &g_standardError});
    while (waitpid(g_copier, nullptr, 0) < 0 && errno == EINTR) {
    }
    g_copier = -1;
    std::string kept(MAX_KEPT_BYTES, '\0');
    const ssize_t length = pread(g_kept, &kept[0], kept.size(), 0);
    kept.resize(length > 0 ? size_t(length) : 0);
    cut = kept.size() == MAX_KEPT_BYTES;
    closeAll({&g_kept});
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
    bool cut = false;
    std::istringstream kept(stopKeeping(cut));
    for (std::string line; std::getline(kept, line);)
        if (!line.empty()) copyToLog("OpenGL driver: " + line);
    if (cut) copyToLog("OpenGL driver: (more on standard error)");
}

} // namespace sys
