#pragma once
#include <cstdint>

#include "engine/platform/archive/DiskFile.h"
#include "sys/files/AsideFile.h"

// A disk file read as any other, but written to a new file of its own beside
// the named one, which commit puts in its place. It takes the whole of each
// write or keeps why it could not: the record writers see only a short count,
// and a failed save must say the reason. After a failed write it takes nothing more.
class CheckedDiskFile : public DiskFile {
public:
    CheckedDiskFile() : DiskFile("") {}

    File* clone() override { return new CheckedDiskFile; }
    bool create(const char* name) override;
    int32_t write(const void* buffer, uint32_t count) override;
    // Also drops a new file not committed.
    bool close() override;

    // Syncs the new file and renames it over the named one; 0, or the errno
    // of what failed, and then the new file is gone.
    int commit();
    // The errno of the create or write that failed since create, else 0.
    int writeError() const { return m_aside.error(); }

private:
    sys::AsideFile m_aside;
};
