#include "engine/platform/audio/SampleStream.h"

#include <strings.h>

#include <cstring>
#include <mutex>
#include <set>

#include "engine/platform/Report.h"
#include "engine/platform/audio/OggVorbisStream.h"
#include "engine/platform/audio/WaveStream.h"

SampleStream* loadSampleStream(File& file, const char* name) {
    if (!name || !*name) return nullptr;
    const size_t length = std::strlen(name);
    const char* extension = length < 3 ? name : name + length - 3;
    if (strcasecmp(extension, "ogg") == 0) return OggVorbisStream::load(file, name);
    if (strcasecmp(extension, "wav") == 0) return WaveStream::load(file, name);
    logSoundFileProblem(name, false, "its name ends in neither .ogg nor .wav");
    return nullptr;
}

void logSoundFileProblem(const std::string& name, bool partly, const std::string& reason) {
    const std::string line =
        "sound file " + name + (partly ? " plays only in part: " : " cannot be played: ") + reason;
    // Every kart and every race loads the same files again: each problem is told once a run.
    static std::mutex guard;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(guard);
    if (told.insert(line).second) g_logStream << line << std::endl;
}
