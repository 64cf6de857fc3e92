#include "sys/files/AsideFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace sys {

namespace {

// Names are drawn until one is free; this many taken in a row means something else is wrong.
constexpr int MAX_TRIES = 100;
constexpr int SUFFIX_LENGTH = 8;

std::string freshSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 draw{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    std::string suffix(".");
    for (int i = 0; i < SUFFIX_LENGTH; ++i) suffix += letters[pick(draw)];
    return suffix;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolder(const std::string& path) {
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    fsync(folder);
    ::close(folder);
}

} // namespace

bool AsideFile::create(const std::string& path) {
    discard();
    m_path = path;
    m_error = 0;
    for (int tries = 0; tries < MAX_TRIES; ++tries) {
        const std::string name = path + freshSuffix();
        // Exclusive: whatever already has the name, a link above all, is left alone.
        m_descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_descriptor >= 0) {
            m_name = name;
            return true;
        }
        if (errno != EEXIST && errno != EINTR) break;
    }
    m_error = errno;
    return false;
}

size_t AsideFile::write(const void* bytes, size_t size) {
    const auto* from = static_cast<const char*>(bytes);
    size_t done = 0;
    // A full disk first takes part of a write; only the next try tells why it stopped.
    while (done < size && m_descriptor >= 0 && m_error == 0) {
        const ssize_t n = ::write(m_descriptor, from + done, size - done);
        if (n > 0)
            done += size_t(n);
        else if (n < 0 && errno != EINTR)
            m_error = errno;
        else if (n == 0)
            m_error = EIO;
    }
    return done;
}

bool AsideFile::commit(bool durable) {
    if (m_descriptor < 0) {
        if (m_error == 0) m_error = EBADF;
        return false;
    }
    if (m_error == 0 && durable && fsync(m_descriptor) != 0) m_error = errno;
    // Some file systems say only on closing that the bytes did not fit.
    if (::close(m_descriptor) != 0 && m_error == 0) m_error = errno;
    m_descriptor = -1;
    if (m_error == 0 && std::rename(m_name.c_str(), m_path.c_str()) != 0) m_error = errno;
    if (m_error != 0) {
        discard();
        return false;
    }
    m_name.clear();
    if (durable) syncFolder(m_path);
    return true;
}

bool AsideFile::discard() {
    if (m_descriptor >= 0) ::close(m_descriptor);
    m_descriptor = -1;
    if (m_name.empty()) return false;
    ::unlink(m_name.c_str());
    m_name.clear();
    return true;
}

} // namespace sys
