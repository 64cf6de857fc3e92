// How long deleting a playing streamed sound takes: its refill thread sleeps up
// to 100 ms between fills, and a delete that waited for it would hold up every
// race's tear-down and every change of the menu music. On OpenAL Soft's
// loopback output, so no sound hardware is needed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/audio/DirectSoundDevice.h"
#include "engine/platform/audio/SampleStream.h"
#include "engine/platform/audio/Sound.h"
#include "sys/sound/AudioOutput.h"
#include "tests/engine/platform/audio/SoundFixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t RATE = 44100;
// Any kind but silent and static streams.
constexpr uint32_t STREAMED = 3;
// Long enough for the refill thread to have gone to sleep on its wait.
constexpr auto PLAYING = std::chrono::milliseconds(2);

void DeletePlayingStream(benchmark::State& state) {
    sys::AudioOutput* output = sys::AudioOutput::openLoopback(RATE);
    if (!output) {
        state.SkipWithError("no loopback output");
        return;
    }
    DirectSoundDevice device(output);
    std::map<std::string, std::string> files{
        {"music.wav", soundtest::wave16(2, RATE, soundtest::sine(RATE, 2, RATE, 500, 0.5))}};
    soundtest::MemoryFile source(&files);
    for (auto _ : state) {
        std::unique_ptr<SampleStream> stream(loadSampleStream(source, "music.wav"));
        std::unique_ptr<Sound> sound = device.createSound(stream.get(), STREAMED);
        if (!sound || !sound->play(true)) {
            state.SkipWithError("the stream does not play");
            break;
        }
        std::this_thread::sleep_for(PLAYING);
        const Clock::time_point start = Clock::now();
        sound.reset();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

} // namespace

BENCHMARK(DeletePlayingStream)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
