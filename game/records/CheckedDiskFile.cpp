#include "game/records/CheckedDiskFile.h"

bool CheckedDiskFile::create(const char* name) {
    m_size = 0;
    return name && m_aside.create(name);
}

int32_t CheckedDiskFile::write(const void* buffer, uint32_t count) {
    const auto done = uint32_t(m_aside.write(buffer, count));
    m_size += done;
    return int32_t(done);
}

bool CheckedDiskFile::close() {
    const bool wasWriting = m_aside.discard();
    return DiskFile::close() || wasWriting;
}

int CheckedDiskFile::commit() {
    m_size = 0;
    return m_aside.commit(true) ? 0 : m_aside.error();
}
