#pragma once
#include <string>

namespace sys {

// Lines the system has for the program's log (an X error, why there is no
// display, the GL driver's own words): the engine names where they go. A sink
// answers false when it keeps no log (a tool without PLIMZOR_LOG); the line
// then goes to standard error, as it does before any sink is named, so that
// the reason for a failure is never lost.
using LogSink = bool (*)(const std::string& line);
void setLogSink(LogSink sink);
// Any thread may write; a line is handed on whole.
void writeLog(const std::string& line);
// A copy of what standard error has shown already: only a kept log gets it.
void copyToLog(const std::string& line);

} // namespace sys
