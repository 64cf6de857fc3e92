// Decoding speed of archive members: each stage alone and all three together,
// on 16 MiB of data shaped like the game's (text, geometry, pictures), and
// the whole decode of members of the sizes the game's assets have.
#include <benchmark/benchmark.h>

#include <cstring>

#include "engine/platform/archive/BlockSort.h"
#include "engine/platform/archive/RangeDecoder.h"
#include "tests/bench/GameData.h"
#include "tools/sarpack/BlockSortForward.h"
#include "tools/sarpack/RangeEncoder.h"

namespace {

void setRate(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * GAME_DATA_SIZE);
}

void RangeDecoding(benchmark::State& state) {
    ByteBuffer packed, out;
    rangeEncode(gameData(), packed);
    for (auto _ : state) RangeDecoder::decode(packed, out);
    setRate(state);
}

void InverseMoveToFront(benchmark::State& state) {
    ByteBuffer ranks, out;
    ByteBuffer sorted;
    forwardBwt(gameData(), sorted);
    forwardMoveToFront(sorted, ranks);
    for (auto _ : state) {
        out = ranks;
        inverseMoveToFront(out);
    }
    setRate(state);
}

void InverseBwt(benchmark::State& state) {
    ByteBuffer sorted, out;
    uint32_t primary = forwardBwt(gameData(), sorted);
    for (auto _ : state) {
        out = sorted;
        inverseBwt(out, primary);
    }
    setRate(state);
}

// The whole decode of a member of state.range(0) bytes cut from the game data.
void AllThreeStages(benchmark::State& state) {
    const uint32_t size = static_cast<uint32_t>(state.range(0));
    ByteBuffer member;
    member.resize(size);
    std::memcpy(member.data(), gameData().data(), size);
    ByteBuffer sorted, ranks, packed, out;
    uint32_t primary = forwardBwt(member, sorted);
    forwardMoveToFront(sorted, ranks);
    rangeEncode(ranks, packed);
    for (auto _ : state) {
        MoveToFrontTable table;
        RangeDecoder::decode(packed, out, UINT64_MAX, &table);
        inverseBwt(out, primary);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}

} // namespace

BENCHMARK(RangeDecoding)->Unit(benchmark::kMillisecond);
BENCHMARK(InverseMoveToFront)->Unit(benchmark::kMillisecond);
BENCHMARK(InverseBwt)->Unit(benchmark::kMillisecond);
BENCHMARK(AllThreeStages)->Arg(GAME_DATA_SIZE)->Arg(1 << 20)->Arg(256 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
