#include "tests/app/MinimapDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr float WORLD = 250.0f;
// Of the one-view map's dot; riders' dots drawn later may cover part of it.
constexpr double MIN_DOT_PIXELS = 12.0;
// Once seen, the dot is looked for this far around its last place (map pixels).
constexpr int SEARCH = 30;
// After so many misses in a row the whole map is searched again: a fallen rider is set back on the road.
constexpr int LOST_AFTER = 10;
// Seen again this far from its last place, the moped was set back: its place on the road is taken afresh.
constexpr float SET_BACK = 12.0f;

constexpr float LOOK_AHEAD = 10.0f;
constexpr float LOOK_AHEAD_PER_SPEED = 0.5f;
// The wheel is turned in taps as long as the turn asked for, up to a beat, and
// the next tap waits for a heading taken wholly after the last one: a busy
// game turns the moped a whole frame for any tap and shows it a frame late, and
// steering on by a heading that has not caught up swings it from wall to wall.
constexpr auto STEER_BEAT = 300ms;
constexpr float FULL_TURN = 1.0f; // radians
constexpr float STRAIGHT_ENOUGH = 0.06f;
// Off the throttle while the road lies this far to a side at speed: slower, the moped
// turns tighter, and a late look at a busy machine swings it less far past the road.
constexpr float SHARP_TURN = 0.6f; // radians
constexpr float EASING_SPEED = 8.0f; // metres a second
constexpr float ROAD_BEHIND = 15.0f, ROAD_AHEAD = 40.0f;

// The heading is taken over at least this long and this far.
constexpr auto HEADING_TIME = 300ms;
constexpr float HEADING_DISTANCE = 5.0f;
// Stuck: less than that far in that long with the throttle open; then back off a while.
constexpr auto STUCK_TIME = 1500ms;
constexpr float STUCK_DISTANCE = 1.5f;
constexpr auto REVERSE_TIME = 1000ms;

// The most the race steps in one frame.
constexpr auto MOST_A_FRAME = 200ms;
// The shortest of the last few gaps between the dot's moves is taken for a frame:
// a moped running slowly moves the dot less often than once a frame.
constexpr size_t MOVE_GAPS = 8;
// A ride gives up when the moped has not come this far on in that long.
constexpr double HEADWAY = 20.0; // metres
constexpr auto NO_HEADWAY = 90s;
constexpr auto ASK_DONE = 1s;
constexpr size_t TRACE_LINES = 60;

float distance(float ax, float az, float bx, float bz) { return std::hypot(ax - bx, az - bz); }

} // namespace

MinimapDriver::MinimapDriver(VirtualDisplay& screen, Centreline road, Map map, Keys keys)
    : m_screen(screen), m_road(std::move(road)), m_map(map), m_keys(keys) {}

MinimapDriver::~MinimapDriver() { release(); }

void MinimapDriver::release() { setKeys(false, false, 0); }

void MinimapDriver::ride(const std::function<bool()>& done, Clock::duration timeout) {
    const Clock::duration giveUp = m_world + timeout;
    Clock::duration lastHeadway = m_world;
    Clock::time_point asked = Clock::now();
    double furthest = m_driven;
    while (m_world < giveUp && m_world - lastHeadway < NO_HEADWAY) {
        step();
        if (m_driven > furthest + HEADWAY) {
            furthest = m_driven;
            lastHeadway = m_world;
        }
        if (done && Clock::now() - asked >= ASK_DONE) {
            if (done()) break;
            asked = Clock::now();
        }
        std::this_thread::sleep_for(30ms);
    }
    release();
}

void MinimapDriver::tick() {
    const Clock::time_point now = Clock::now();
    if (m_lastLook != Clock::time_point{})
        m_world += std::chrono::duration_cast<Clock::duration>((now - m_lastLook) / m_slowness);
    m_lastLook = now;
}

void MinimapDriver::notePace(float x, float z) {
    if (m_seen.empty() || (x == m_seen.back().x && z == m_seen.back().z)) return;
    if (m_lastMove != Clock::time_point{}) {
        m_moveGaps.push_back(m_lastLook - m_lastMove);
        if (m_moveGaps.size() > MOVE_GAPS) m_moveGaps.pop_front();
        const Clock::duration frame = *std::min_element(m_moveGaps.begin(), m_moveGaps.end());
        m_slowness = std::max(1.0, std::chrono::duration<double>(frame) / MOST_A_FRAME);
        m_frame = std::min<Clock::duration>(MOST_A_FRAME,
                                            std::chrono::duration_cast<Clock::duration>(frame / m_slowness));
    }
    m_lastMove = m_lastLook;
}

bool MinimapDriver::findDot(float& x, float& z) {
    int left = int(m_map.left), top = int(m_map.top), size = int(std::ceil(m_map.size)) + 1;
    int width = size, height = size;
    if (m_found && m_misses < LOST_AFTER) {
        const float scale = float(m_map.size) / (2.0f * WORLD);
        const int cx = int(m_map.left + (x + WORLD) * scale), cy = int(m_map.top + m_map.size - (z + WORLD) * scale);
        left = std::max(left, cx - SEARCH);
        top = std::max(top, cy - SEARCH);
        width = std::min(int(m_map.left) + size, cx + SEARCH) - left;
        height = std::min(int(m_map.top) + size, cy + SEARCH) - top;
        if (width <= 0 || height <= 0) return false;
    }
    const VirtualDisplay::Picture picture = m_screen.grab(left, top, width, height);
    double sumX = 0.0, sumY = 0.0;
    int count = 0;
    for (uint32_t row = 0; row < picture.height; ++row)
        for (uint32_t column = 0; column < picture.width; ++column)
            if (isGreenDot(&picture.rgb[(size_t(row) * picture.width + column) * 3])) {
                sumX += column + 0.5;
                sumY += row + 0.5;
                ++count;
            }
    if (count < MIN_DOT_PIXELS * (m_map.size / ONE_VIEW.size) * (m_map.size / ONE_VIEW.size)) return false;
    const double perPixel = 2.0 * WORLD / m_map.size;
    x = float((left + sumX / count - m_map.left) * perPixel - WORLD);
    z = float((m_map.top + m_map.size - (top + sumY / count)) * perPixel - WORLD);
    return true;
}

float MinimapDriver::followRoad(float x, float z) const {
    float best = m_s, bestDistance = 1e30f;
    for (float ds = -ROAD_BEHIND; ds <= ROAD_AHEAD; ds += Centreline::STEP) {
        const Centreline::Frame f = m_road.at(m_s + ds);
        const float d = distance(f.position.x, f.position.z, x, z);
        if (d < bestDistance) {
            bestDistance = d;
            best = f.s;
        }
    }
    return best;
}

bool MinimapDriver::look() {
    tick();
    float x = m_seen.empty() ? 0.0f : m_seen.back().x, z = m_seen.empty() ? 0.0f : m_seen.back().z;
    const bool seen = findDot(x, z);
    noteTrace(seen);
    if (!seen) {
        ++m_misses;
        return false;
    }
    const bool setBack = m_found && distance(x, z, m_seen.back().x, m_seen.back().z) > SET_BACK;
    m_misses = 0;
    if (setBack) {
        // A new trail: the old one would give a heading across the map.
        m_seen.clear();
        m_lastMove = {};
    }
    notePace(x, z);
    const Clock::duration now = m_world;
    const float length = m_road.length();
    if (!m_found) {
        m_found = true;
        m_s = m_road.nearest(x, z).s;
        // The grid stands before the line: the first crossing starts lap 0.
        m_driven = m_s > length / 2 ? m_s - length : m_s;
        m_firstSeen = m_driven;
    } else {
        const float s = setBack ? m_road.nearest(x, z).s : followRoad(x, z);
        float ds = s - m_s;
        if (ds > length / 2) ds -= length;
        if (ds < -length / 2) ds += length;
        m_driven += ds;
        m_s = s;
    }
    m_seen.push_back({now, x, z});
    while (m_seen.size() > 2 && now - m_seen[1].at > STUCK_TIME) m_seen.pop_front();
    return true;
}

void MinimapDriver::noteTrace(bool seen) {
    if (m_world - m_lastTrace < 1s && !m_trace.empty()) return;
    m_lastTrace = m_world;
    char line[160];
    const float x = m_seen.empty() ? 0.0f : m_seen.back().x, z = m_seen.empty() ? 0.0f : m_seen.back().z;
    std::snprintf(line, sizeof line,
                  "%6.1fs laps %.3f %s %6.1f %6.1f speed %4.1f turn %+.2f slowness %.1f frame %.2fs keys %s%s%s\n",
                  std::chrono::duration<double>(m_world).count(), lapsDriven(), seen ? "seen  " : "unseen", x, z,
                  m_speed, m_turn, m_slowness, std::chrono::duration<double>(m_frame).count(),
                  m_throttle ? "T" : "-", m_reverse ? "R" : "-", m_steer < 0 ? "<" : m_steer > 0 ? ">" : "-");
    m_trace.push_back(line);
    if (m_trace.size() > TRACE_LINES) m_trace.pop_front();
}

std::string MinimapDriver::trace() const {
    std::string all;
    for (const std::string& line : m_trace) all += line;
    return all;
}

bool MinimapDriver::step() {
    if (!look()) {
        // Hidden under the others on the grid, which faces along the road; or lost
        // a while, when riding on beats standing.
        if (!m_found || m_misses >= LOST_AFTER) setKeys(true, false, 0);
        return false;
    }
    const Clock::duration now = m_seen.back().at;
    const float x = m_seen.back().x, z = m_seen.back().z;

    const Centreline::Frame here = m_road.at(m_s);
    float hx = here.forward.x, hz = here.forward.z, speed = 0.0f;
    bool headed = false;
    for (auto it = m_seen.rbegin(); it != m_seen.rend() && it->at >= m_settledAt; ++it) {
        const float d = distance(x, z, it->x, it->z);
        if (now - it->at >= HEADING_TIME && d >= HEADING_DISTANCE) {
            hx = (x - it->x) / d;
            hz = (z - it->z) / d;
            speed = d / std::chrono::duration<float>(now - it->at).count();
            m_underway = headed = true;
            break;
        }
    }
    const Centreline::Frame ahead = m_road.at(m_s + LOOK_AHEAD + LOOK_AHEAD_PER_SPEED * speed);
    const float dx = ahead.position.x - x, dz = ahead.position.z - z;
    // Which way the road's frames turn "right", so that no handedness is assumed.
    const float rightHand = here.forward.x * here.right.z - here.forward.z * here.right.x;
    const float turn = std::atan2((hx * dz - hz * dx) * rightHand, hx * dx + hz * dz);
    m_speed = speed;
    m_turn = turn;
    // Until its own heading shows, the moped rides straight on: the grid faces along the road.
    const bool turning = m_steers && headed && std::abs(turn) >= STRAIGHT_ENOUGH;
    const int steer = turning ? (turn > 0 ? 1 : -1) : 0;

    if (now < m_reversingUntil) {
        // The time to get going again counts from the end of the backing off.
        m_seen.erase(m_seen.begin(), m_seen.end() - 1);
        setKeys(false, true, m_reverseSteer);
        return true;
    }
    const Seen& oldest = m_seen.front();
    // Before the start signal the moped stands whatever the keys say.
    const bool stuck = now - oldest.at >= STUCK_TIME && distance(x, z, oldest.x, oldest.z) < STUCK_DISTANCE;
    if (m_underway && m_throttle && stuck) {
        // Backing off with the wheel the other way turns the nose towards the road.
        m_reversingUntil = now + REVERSE_TIME;
        m_reverseSteer = steer == 0 ? 1 : -steer;
        setKeys(false, true, m_reverseSteer);
        return true;
    }
    const bool throttle = !(m_steers && speed > EASING_SPEED && std::abs(turn) > SHARP_TURN);
    setKeys(throttle, false, steer);
    if (steer != 0) {
        const auto tap = std::chrono::duration_cast<Clock::duration>(
            STEER_BEAT * (std::min(std::abs(turn), FULL_TURN) / FULL_TURN));
        // The clock's time of a tap is longer in a slowed race.
        std::this_thread::sleep_for(tap * m_slowness);
        setKeys(throttle, false, 0);
        m_settledAt = now + tap + m_frame;
    }
    return true;
}

void MinimapDriver::setKeys(bool throttle, bool reverse, int steer) {
    if (throttle != m_throttle) m_screen.setKey(m_keys.throttle, throttle);
    if (reverse != m_reverse) m_screen.setKey(m_keys.reverse, reverse);
    if (steer != m_steer) {
        if (m_steer != 0) m_screen.setKey(m_steer > 0 ? m_keys.right : m_keys.left, false);
        if (steer != 0) m_screen.setKey(steer > 0 ? m_keys.right : m_keys.left, true);
    }
    m_throttle = throttle;
    m_reverse = reverse;
    m_steer = steer;
}
