#pragma once
#include <chrono>
#include <deque>
#include <functional>
#include <string>

#include <X11/keysym.h>

#include "tests/app/VirtualDisplay.h"
#include "tools/demodata/tracks/Centreline.h"

// Rides a player's moped round a demo track by the default keys, watching
// only the view's mini map as a player could: the green dot, steered towards
// a point a little ahead on the road's middle. The race runs on real time,
// so a fixed key script would not repeat.
//
// The driver's times are the race's: a game drawing fewer than five frames a
// second steps at most a fifth of a second a frame, and its world falls behind
// the clock. How often the dot moves shows how far.
class MinimapDriver {
public:
    using Clock = std::chrono::steady_clock;

    // A view's mini map on the 1024 x 768 screen, covering the world's x and
    // z from -250 to 250, +z up.
    struct Map {
        double left, top, size;
    };
    static constexpr Map ONE_VIEW = {655.6, 399.6, 358.4};
    static constexpr Map UPPER_VIEW = {758.0, 118.0, 256.0};
    static constexpr Map LOWER_VIEW = {758.0, 502.0, 256.0};

    struct Keys {
        unsigned long throttle, reverse, left, right;
    };
    static constexpr Keys FIRST_PLAYER = {XK_w, XK_s, XK_a, XK_d};
    static constexpr Keys SECOND_PLAYER = {XK_Up, XK_Down, XK_Left, XK_Right};
    // Laps: how far before the road's first point a rider may count as finished.
    static constexpr double LINE_MARGIN = 0.01;

    MinimapDriver(VirtualDisplay& screen, Centreline road, Map map = ONE_VIEW, Keys keys = FIRST_PLAYER);
    // Lets go of every key.
    ~MinimapDriver();
    MinimapDriver(const MinimapDriver&) = delete;
    MinimapDriver& operator=(const MinimapDriver&) = delete;

    // One look at the map and the keys set by it; false when the dot was not seen.
    bool step();
    // One look at the map that leaves the keys as they are.
    bool look();
    // How far the moped has come along the road, in laps (no lap counts before the first line).
    double lapsDriven() const { return m_driven / m_road.length(); }
    // How far along the road the moped has come since it was first seen, from its place on the grid.
    double ridden() const { return m_driven - m_firstSeen; }
    void release();
    // The own rider's dot is 0xFF20C020, the others' red; the scene behind the map is dimmed.
    static bool isGreenDot(const uint8_t* rgb) { return rgb[1] > 140 && rgb[0] < 90 && rgb[2] < 90; }
    // From now on the driver only opens the throttle: a short run down a straight
    // does not depend on how quickly a loaded machine answers the steering.
    void rideStraight() { m_steers = false; }
    // Rides until done() (asked about once a second; none: never), or the race's
    // time is up, or the moped has long made no headway; then lets go.
    void ride(const std::function<bool()>& done, Clock::duration timeout);
    // How long the race's world has run since the first look, as far as the dot showed.
    Clock::duration worldTime() const { return m_world; }
    // The ride's last minute, a line a second of the race's time: what the driver saw and pressed.
    std::string trace() const;

private:
    struct Seen {
        Clock::duration at;
        float x, z;
    };

    bool findDot(float& x, float& z);
    // The road's distance nearest to (x, z) close to the last one, so that a
    // road that passes over itself is not mistaken for its other level.
    float followRoad(float x, float z) const;
    void setKeys(bool throttle, bool reverse, int steer);
    // Moves the world's time on by the clock, slowed by the pace the dot last showed.
    void tick();
    void notePace(float x, float z);
    void noteTrace(bool seen);

    VirtualDisplay& m_screen;
    Centreline m_road;
    Map m_map;
    Keys m_keys;
    std::deque<Seen> m_seen;
    float m_s = 0.0f;
    double m_driven = 0.0;
    double m_firstSeen = 0.0;
    bool m_found = false;
    // Looks in a row that did not find the dot.
    int m_misses = 0;
    bool m_underway = false;
    bool m_steers = true;
    Clock::duration m_reversingUntil{};
    Clock::duration m_world{};
    Clock::time_point m_lastLook{}, m_lastMove{};
    // The clock's time between the dot's last few moves.
    std::deque<Clock::duration> m_moveGaps;
    double m_slowness = 1.0;
    int m_reverseSteer = 0;
    bool m_throttle = false, m_reverse = false;
    int m_steer = 0;
    float m_speed = 0.0f, m_turn = 0.0f;
    // A frame of the race's world; a heading is taken only from what was seen after the last tap took hold.
    Clock::duration m_frame{}, m_settledAt{};
    std::deque<std::string> m_trace;
    Clock::duration m_lastTrace{};
};
