#pragma once
#include <vector>

class SceneObject;

// One object the pass draws, with the depth it is sorted by.
struct DrawRecord {
    SceneObject* object;
    // Largest clip-space z of the box corners, negated for transparent meshes.
    float key;
    bool transparent;
    // Shows a mirror image of the scene.
    bool mirror;
};

// The objects one pass draws: mirrors first, then opaque near to far (less
// overdraw), then transparent far to near (blending needs what lies behind
// drawn first). A mirror paints its image and its blended surface over
// everything under its outline: only what is drawn after it is sure to cover it.
class DrawList {
public:
    DrawList() { m_records.reserve(1000); }

    void add(SceneObject* object, float farthestZ, bool transparent, bool mirror = false) {
        m_records.push_back({object, transparent && !mirror ? -farthestZ : farthestZ, transparent, mirror});
    }
    void sort();
    // Mirrors, then opaque before transparent, then the smaller key first.
    static bool drawsBefore(const DrawRecord& a, const DrawRecord& b);

    const std::vector<DrawRecord>& records() const { return m_records; }

private:
    std::vector<DrawRecord> m_records;
};
