#include "engine/platform/archive/File.h"

#include "engine/platform/Report.h"

File* g_fileSystem = nullptr;

const char* const FILE_MISSING = "the archive does not hold it";

std::string missingFileReport(const std::string& what) { return what + ": " + FILE_MISSING + "\n"; }

bool reportIfMissing(File& files, const char* name) {
    if (!name || files.exists(name)) return false;
    reportError(missingFileReport(name).c_str());
    return true;
}

const char* whyUnopened(File& files, const char* name) {
    // The source has reported why a file it holds does not open.
    return reportIfMissing(files, name) ? FILE_MISSING : "it is there but does not open";
}
