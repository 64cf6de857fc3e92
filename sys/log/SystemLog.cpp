#include "sys/log/SystemLog.h"

#include <atomic>
#include <cstdio>

namespace sys {

namespace {

std::atomic<LogSink> g_sink{nullptr};

} // namespace

void setLogSink(LogSink sink) { g_sink = sink; }

void writeLog(const std::string& line) {
    LogSink sink = g_sink;
    if (!sink || !sink(line)) std::fprintf(stderr, "%s\n", line.c_str());
}

void copyToLog(const std::string& line) {
    if (LogSink sink = g_sink) sink(line);
}

} // namespace sys
