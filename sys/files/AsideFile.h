#pragma once
#include <cstddef>
#include <string>

namespace sys {

// A file written beside another and renamed over it only when written and
// closed whole, so a failed or cut-off write never costs what was there. The
// file is new and its writer's own: made exclusively under a name no other
// file has, so a link, fifo or device lying beside the path is never written
// through or moved.
class AsideFile {
public:
    AsideFile() = default;
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;
    ~AsideFile() { discard(); }

    // Makes the new file in the folder of `path`, which it is to replace.
    bool create(const std::string& path);
    // The bytes taken: fewer when a write failed, and none after that.
    size_t write(const void* bytes, size_t size);
    // Closes the file and renames it over the path when every write went in;
    // `durable` first syncs it (and then the folder), so a power loss leaves
    // the old file or the new, never an empty one. A failed commit removes the
    // new file, as discard does; a kill or a power loss before either leaves it.
    bool commit(bool durable);
    // Removes an uncommitted file; whether there was one.
    bool discard();

    // The errno of the first step that failed, else 0.
    int error() const { return m_error; }

private:
    std::string m_path; // the file to replace
    std::string m_name; // the new file, while it is there
    int m_descriptor = -1;
    int m_error = 0;
};

} // namespace sys
