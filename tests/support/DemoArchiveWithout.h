#pragma once
#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/archive/DataArchive.h"
#include "engine/platform/archive/DiskFile.h"
#include "tests/support/TempDir.h"
#include "tools/sarpack/ArchiveWriter.h"

// The demo data set packed again from the build's files and pack list, but
// without the members named (as the list spells them): an archive that does
// not hold them. Stored rather than compressed, which is quicker to pack.
class DemoArchiveWithout {
public:
    explicit DemoArchiveWithout(const std::vector<std::string>& left) {
        const std::string demo = DEMO_ARCHIVE_PATH;
        const std::string folder = demo.substr(0, demo.rfind('/')) + "/files/";
        std::ifstream list(folder + "pack-list.txt");
        ArchiveWriter writer;
        size_t leftOut = 0;
        for (std::string line; std::getline(list, line);) {
            const size_t tab = line.find('\t');
            const size_t flags = line.rfind('\t');
            if (tab == std::string::npos || flags == tab) continue;
            const std::string name = line.substr(0, tab);
            if (std::find(left.begin(), left.end(), name) != left.end()) {
                ++leftOut;
                continue;
            }
            std::ifstream in(folder + line.substr(tab + 1, flags - tab - 1), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (!in.is_open() || !writer.add(name, bytes, 0)) return;
        }
        // A name the list no longer spells would leave nothing out.
        std::string error;
        if (leftOut != left.size() || !writer.write(m_dir.file("data.sar"), error)) return;
        m_archive = std::make_unique<DataArchive>(m_disk);
        if (!m_archive->openArchive(m_dir.file("data.sar").c_str())) m_archive.reset();
    }

    File& files() {
        if (!m_archive) throw std::runtime_error("the demo data set could not be packed without the files");
        return *m_archive;
    }

private:
    TempDir m_dir;
    DiskFile m_disk{""};
    std::unique_ptr<DataArchive> m_archive;
};
