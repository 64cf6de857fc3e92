#include "engine/scene/loaders/SceneObjectFiles.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "engine/platform/Report.h"
#include "engine/platform/archive/File.h"
#include "engine/scene/LW6Scene.h"
#include "engine/scene/MetaScene.h"
#include "engine/scene/loaders/LWO2Loader.h"
#include "engine/scene/mesh/LWObjectFile.h"

namespace {

// A report as a reason: without its line end.
void tell(std::string* why, const char* text) {
    if (!why) return;
    *why = text ? text : "";
    while (!why->empty() && std::isspace(static_cast<unsigned char>(why->back()))) why->pop_back();
}

} // namespace

LWObjectFile* SceneObjectFiles::loadObjectFile(const std::string& name, File& fileSystem, LW6Scene& scene,
                                               std::string* why) {
    std::unique_ptr<File> stream(fileSystem.clone());
    const bool opened = stream && stream->open(name.c_str());
    // A file the archive does not hold is told as such, not as a file of another kind.
    if (!opened && reportIfMissing(fileSystem, name.c_str())) {
        tell(why, FILE_MISSING);
        return nullptr;
    }
    LWObjectFile* object = nullptr;
    char formType[4] = {0, 0, 0, 0};
    // A file that is there but does not open has no form type to check: it fails the check.
    if (opened && stream->seek(8) && stream->readFully(formType, 4) == 4 && std::memcmp(formType, "LWO2", 4) == 0) {
        object = loadLWO2(&scene, scene.m_metaScene, &fileSystem, stream.get(), name.c_str());
        // The loader has reported why.
        if (!object) tell(why, g_lastErrorText.text());
    } else {
        const char* text = formatStatic("%s is not an LWO2 file!\n", name.c_str());
        reportError(text);
        tell(why, text);
    }
    if (opened) stream->close();
    return object;
}

LWObjectFile* SceneObjectFiles::getObject(LW6Scene& scene, File& fileSystem, const std::string& name,
                                          std::string* why) {
    MetaScene* pool = scene.m_metaScene;
    if (LWObjectFile* known = pool->findObjectFile(name)) return known;
    LWObjectFile* loaded = loadObjectFile(name, fileSystem, scene, why);
    if (loaded) pool->addObjectFile(loaded);
    return loaded;
}

Mesh* SceneObjectFiles::getObjectLayer(LW6Scene& scene, File& fileSystem, const std::string& name, int layerIndex,
                                       std::string* why) {
    LWObjectFile* object = getObject(scene, fileSystem, name, why);
    // A file that did not load has no layers to count: its load has told why.
    if (!object) return nullptr;
    Mesh* mesh = layerIndex >= 0 ? object->getMesh(layerIndex) : nullptr;
    if (!mesh) {
        const char* text = formatStatic("%d is not a valid layer number for %s!\n", layerIndex, name.c_str());
        reportError(text);
        tell(why, text);
    }
    return mesh;
}
