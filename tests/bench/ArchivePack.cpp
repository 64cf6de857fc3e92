// Packing speed of the archive writer: one member of several MiB shaped like
// the game's data, range-coded and block-sorted as `sarpack pack` stores the
// scenes, and written to a file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/bench/GameData.h"
#include "tools/sarpack/ArchiveWriter.h"

namespace {

constexpr uint8_t RANGE_CODED_AND_BLOCK_SORTED = 3;

void PackMember(benchmark::State& state) {
    const uint32_t size = static_cast<uint32_t>(state.range(0));
    ByteBuffer member;
    member.resize(size);
    std::memcpy(member.data(), gameData().data(), size);
    ArchiveWriter writer;
    writer.add("big.lws", member, RANGE_CODED_AND_BLOCK_SORTED);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("plimzor-pack-bench-" + std::to_string(getpid()) + ".sar")).string();
    std::string error;
    for (auto _ : state) {
        if (writer.write(path, error)) continue;
        state.SkipWithError(error.c_str());
        break;
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

} // namespace

BENCHMARK(PackMember)->Arg(6 << 20)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
