#pragma once
#include <cmath>
#include <cstring>
#include <string>

#include "engine/platform/ByteBuffer.h"

// Bytes shaped like the game's assets, for the archive benchmarks.
inline constexpr uint32_t GAME_DATA_SIZE = 16u << 20;

// A third scene text, a third float vertex records, a third picture rows.
inline const ByteBuffer& gameData() {
    static ByteBuffer data = [] {
        ByteBuffer b;
        b.resize(GAME_DATA_SIZE);
        uint8_t* p = b.data();
        uint32_t n = 0;
        uint32_t seed = 12345;
        auto next = [&seed] { return seed = seed * 214013u + 2531011u, (seed >> 16) & 0x7FFF; };
        while (n < GAME_DATA_SIZE / 3) {
            std::string line = "ObjectMotion\nNumChannels 9\nChannel " + std::to_string(next() % 9) +
                               "\n{ Envelope\n  Key " + std::to_string(next() % 1000 / 10.0) + " 0 0 0 0\n}\n";
            for (char c : line)
                if (n < GAME_DATA_SIZE / 3) p[n++] = static_cast<uint8_t>(c);
        }
        for (uint32_t i = 0; n + 12 <= 2 * GAME_DATA_SIZE / 3; ++i) {
            float v[3] = {std::sin(i * 0.01f) * 40.0f, std::floor(i / 97.0f) * 0.5f, std::cos(i * 0.013f) * 40.0f};
            std::memcpy(p + n, v, 12);
            n += 12;
        }
        for (uint32_t x = 0; n < GAME_DATA_SIZE; ++x) p[n++] = static_cast<uint8_t>((x % 1024) / 8 + (next() & 7));
        return b;
    }();
    return data;
}
