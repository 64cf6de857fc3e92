#include "tools/usage/ToolUsage.h"

#include <cstdio>
#include <cstring>

#include "sys/window/MessageBox.h"

bool askedForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

int showUsage(const char* usage, bool asked) {
    std::fputs(usage, asked ? stdout : stderr);
    return asked ? 0 : 2;
}

void tellBoxesOnStandardError() {
    sys::setMessageBoxSink(
        [](const char* title, const char* text, unsigned) { std::fprintf(stderr, "%s: %s\n", title, text); });
}
