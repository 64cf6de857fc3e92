#include "game/race/Race.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/LW6Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/karts/VehicleMaster.h"
#include "game/race/CameraClearance.h"
#include "sys/Pi.h"

namespace {

constexpr float CHASE_DISTANCE = 2.8f;
// The cameras aim this far above the rider's camera target.
constexpr float AIM_LIFT = 1.0f;
constexpr float ZOOM_STEP = 0.01f;
// A boost zooms the chase camera out to this; without one it creeps back in.
constexpr float BOOST_ZOOM = 1.0f;
constexpr float RACE_ZOOM = 1.5f;
// Radians a frame the chase camera swings round a rider who turns on the spot at a wall.
constexpr float SWING_STEP = 0.15f;
// The finish camera stands in front of the rider and looks back at him.
constexpr Position3 FINISH_OFFSET = {0.0f, 0.3f, 3.0f};
constexpr Position3 NO_OFFSET = {0.0f, 0.0f, 0.0f};
// Scenery nearer the finish camera than this anywhere across its picture is a blur so close.
constexpr float FINISH_ROOM = 1.5f;
// Scenery within this of the finish camera, twice its distance from the rider, shows as a blurred
// wall; a picture with room shows it across no more than FINISH_CLUTTER of its width.
constexpr float FINISH_OPEN = 6.0f;
constexpr float FINISH_CLUTTER = 0.1f;
// Rays across the finish camera's picture that measure its room, from one edge to the other.
constexpr int PICTURE_RAYS = 25;
// Turns about the rider the finish camera tries either way when its picture has no room, the
// smallest first.
constexpr float FINISH_TURN_STEP = 0.2f;
constexpr int FINISH_TURNS = 8;
// Where no place has room, the chosen one is only left for one this much better (Picture::merit).
constexpr float HOLD_MERIT = 0.1f;
// The projection scales across that the views' fields of view give: one view, either of two; and up.
constexpr double VIEW_SCALE = 2.4;
constexpr double SPLIT_VIEW_SCALE = 1.2;
constexpr double VIEW_SCALE_UP = 3.2;
// A camera's zoom scales its projection by zoom x this / the renderer's zoom reference
// (Camera::updateProjMatrix); a race without a renderer measures with a renderer's own reference.
constexpr float ZOOM_TERM = 31.25f;
constexpr float ZOOM_REFERENCE = 100.0f;

// The field-of-view angle in degrees that gives a projection scale of k.
float viewAngle(double k) { return float(std::atan(1.0 / k) * 114.59155902616465); }

// Half the width of the finish camera's picture a unit ahead of its eye, in a view of one
// picture or of two, the renderer's zoom reference given.
float pictureHalfWidth(bool split, float reference) {
    return float(reference / ((split ? SPLIT_VIEW_SCALE : VIEW_SCALE) * RACE_ZOOM * ZOOM_TERM));
}

// The item's place at time 0, its matrix brought up to date, raised to the aim height.
Position3 aimPoint(SceneItem& item) {
    item.invalidate();
    item.updateMatrix(0.0);
    return {item.m_worldMatrix[12], item.m_worldMatrix[13] + AIM_LIFT, item.m_worldMatrix[14]};
}

// The way the rider's pose faces, of unit length.
Position3 headingOf(Vehicle& rider) {
    const Matrix4x3& pose = rider.m_matrix.get();
    float heading[3] = {pose[8], pose[9], pose[10]};
    normalize(heading);
    return toPosition(heading);
}

// u turned towards v's direction by at most `angle`, its length kept.
Position3 turnTowards(const Position3& u, const Position3& v, float angle) {
    const float size = length(u);
    const Position3 from = normalised(u), to = normalised(v);
    if (!(size > 0.0f) || !(length(to) > 0.0f)) return u;
    const float c = std::max(-1.0f, std::min(dot(from, to), 1.0f));
    if (std::acos(c) <= angle) return to * size;
    // Straight opposite: round the vertical.
    Position3 across = to - from * c;
    if (!(length(across) > 1e-4f)) across = cross({0.0f, 1.0f, 0.0f}, from);
    if (!(length(across) > 0.0f)) return u;
    across = normalised(across);
    return (from * std::cos(angle) + across * std::sin(angle)) * size;
}

// A respawned kart: the chase camera starts again right behind it.
void snapBehind(Camera& camera, SceneObject& target, Vehicle& rider) {
    const Position3 at = aimPoint(target);
    camera.setPosition(at - headingOf(rider) * CHASE_DISTANCE);
    camera.invalidate();
    rider.m_cameraReset.set(false);
}

// Trails the rider on a slack line: pulled along once it is farther than the chase distance.
// A rider leaning on a wall turns on the spot, which the line would show from the side or
// above: the camera swings round behind him instead.
void chase(Camera& camera, SceneObject& target, Vehicle& rider) {
    VehicleMaster* master = rider.asMaster();
    const Position3 at = aimPoint(target);
    Position3 away = camera.evaluatePosition(0.0) - at;
    const bool swing = master && master->m_wallHeld;
    if (swing) away = turnTowards(away, -headingOf(rider), SWING_STEP);
    const float distance = vectorLength(toArray(away).data());
    if (distance > CHASE_DISTANCE)
        camera.setPosition(at + away * (CHASE_DISTANCE / distance));
    else if (swing)
        camera.setPosition(at + away);
    camera.m_offset = NO_OFFSET;
    camera.m_parent = nullptr;
    camera.lookAt(&target, true, true);

    if (!master) return;
    float& zoom = camera.m_zoomFactor.constant;
    if (master->m_boost != 0.0f && master->m_boostTime == VehicleMaster::BOOST_RUNNING) {
        if (zoom >= BOOST_ZOOM) zoom -= ZOOM_STEP;
    } else if (master->m_boost == 0.0f && zoom <= RACE_ZOOM) {
        zoom += ZOOM_STEP;
    }
}

// The rider's own camera on him, turned round: a rear mirror, or pulled ahead for the finish.
void lookBack(Camera& camera, SceneObject& target, SceneObject& kart, const Position3& offset) {
    camera.setPosition(aimPoint(target));
    camera.m_channels[SceneItem::HEADING].constant = kart.m_channels[SceneItem::HEADING].evaluate(0.0) + PI;
    camera.m_channels[SceneItem::PITCH].constant = kart.m_channels[SceneItem::PITCH].evaluate(0.0);
    camera.m_channels[SceneItem::BANK].constant = kart.m_channels[SceneItem::BANK].evaluate(0.0);
    camera.m_offset = offset;
    camera.m_parent = nullptr;
    camera.lookAt(nullptr, true, true);
    camera.m_zoomFactor.constant = RACE_ZOOM;
}

// Where the camera's eye stands now, offset and all.
Position3 eyeOf(Camera& camera) {
    camera.invalidate();
    camera.updateMatrix(0.0);
    const Position3 eye = {camera.m_worldMatrix[12], camera.m_worldMatrix[13], camera.m_worldMatrix[14]};
    camera.invalidate();
    return eye;
}

// What the finish camera's picture shows of the scenery, along rays from one edge of it to the
// other through the rider's height.
struct Picture {
    // Scenery stands between the rider and the eye.
    bool blocked = false;
    // The nearest scenery across the picture, FINISH_OPEN or more for none.
    float nearest = FINISH_OPEN;
    // The share of the picture's width with no scenery nearer than FINISH_OPEN.
    float open = 1.0f;

    // Nothing so close that it blurs, and little in sight that near: a wall at the camera's side or
    // one running at an angle through the picture from further off has no room, while one behind
    // the camera or far off along the picture's middle leaves it.
    bool hasRoom() const { return !blocked && nearest >= FINISH_ROOM && open >= 1.0f - FINISH_CLUTTER; }
    // How well the picture shows the rider: the more open, the better; below any picture with
    // nothing so close, the farther its nearest scenery; below all, one whose line is blocked.
    float merit() const { return blocked ? -2.0f : nearest < FINISH_ROOM ? nearest / FINISH_ROOM - 1.0f : open; }
};

Picture pictureFrom(const Position3& eye, const Position3& aim, float halfWidth, CameraClearance& clearance) {
    Picture picture;
    picture.blocked = clearance.freeShare(aim, eye) < 1.0f;
    const Position3 view = normalised(aim - eye);
    const Position3 across = normalised(cross({0.0f, 1.0f, 0.0f}, view));
    if (picture.blocked || !(length(view) > 0.0f) || !(length(across) > 0.0f)) return picture;
    int cluttered = 0;
    for (int ray = 0; ray < PICTURE_RAYS; ++ray) {
        const float x = halfWidth * (2.0f * float(ray) / float(PICTURE_RAYS - 1) - 1.0f);
        const float clear = clearance.freeShare(eye, eye + normalised(view + across * x) * FINISH_OPEN);
        if (clear >= 1.0f) continue;
        ++cluttered;
        picture.nearest = std::min(picture.nearest, clear * FINISH_OPEN + CameraClearance::MARGIN);
    }
    picture.open = 1.0f - float(cluttered) / float(PICTURE_RAYS);
    return picture;
}

// The finish camera swings round the rider, from where lookBack put it, to a place whose picture
// has room (Picture::hasRoom), on whichever side of him that is: the turn it chose before while
// that place still has room; else the smallest turn with room, of the two ways the more open;
// where none has room the place that shows the rider best, the chosen one kept unless another is
// clearly better. A camera whose line to the rider is blocked straight ahead and that holds no
// place with room is left for keepClear to pull in. `kept` is the view's chosen turn, 0 straight
// ahead of the rider, positive round to his right.
void findRoom(Camera& camera, SceneObject& target, CameraClearance& clearance, float halfWidth, float& kept) {
    const Position3 aim = aimPoint(target);
    float& heading = camera.m_channels[SceneItem::HEADING].constant;
    const float ahead = heading;
    auto pictureAt = [&](float turn) {
        heading = ahead + turn;
        return pictureFrom(eyeOf(camera), aim, halfWidth, clearance);
    };
    auto choose = [&](float turn) {
        kept = turn;
        heading = ahead + turn;
        camera.invalidate();
    };
    const Picture held = pictureAt(kept);
    if (held.hasRoom()) return choose(kept);
    if (pictureAt(0.0f).blocked) return choose(0.0f);
    float bestTurn = kept, best = held.merit() + HOLD_MERIT;
    for (int step = 0; step <= FINISH_TURNS; ++step) {
        const float size = FINISH_TURN_STEP * float(step);
        const Picture right = pictureAt(size), left = step == 0 ? right : pictureAt(-size);
        if (right.hasRoom() || left.hasRoom()) {
            const bool rightBetter = right.hasRoom() && (!left.hasRoom() || right.open >= left.open);
            return choose(rightBetter ? size : -size);
        }
        if (right.merit() > best) best = right.merit(), bestTurn = size;
        if (left.merit() > best) best = left.merit(), bestTurn = -size;
    }
    choose(bestTurn);
}

// Scenery between the rider and the camera's eye: the camera comes in front of it, on the line
// from the rider, and the finish camera keeps looking the same way.
void keepClear(Camera& camera, SceneObject& target, CameraClearance& clearance) {
    const Position3 aim = aimPoint(target);
    const float share = clearance.freeShare(aim, eyeOf(camera));
    if (share >= 1.0f) return;
    camera.setPosition(aim + (camera.evaluatePosition(0.0) - aim) * share);
    camera.m_offset = camera.m_offset * share;
    camera.invalidate();
}

} // namespace

Camera* Race::viewCamera(int32_t view) const {
    if (!m_scene || view < 0 || view >= MAX_VIEWS) return nullptr;
    const auto& cameras = m_scene->m_cameras;
    const int32_t mode = m_cameraMode[view];
    const int32_t rear = m_viewRider[view] + 2;
    // A scene short of the rider's camera keeps showing the view's own.
    if ((mode == REAR || mode == FINISHED) && rear >= 2 && rear < int32_t(cameras.size())) return cameras[rear].get();
    return view < int32_t(cameras.size()) ? cameras[view].get() : nullptr;
}

void Race::showFinish(int32_t view) {
    if (view < 0 || view >= MAX_VIEWS) return;
    m_cameraMode[view] = FINISHED;
    m_finishTurn[view] = 0.0f;
}

void Race::setupView(int32_t view) {
    if (view < 0 || view >= m_viewCount || view >= MAX_VIEWS) return;
    Vehicle* rider = getVehicle(m_viewRider[view]);
    Camera* own = m_scene && view < int32_t(m_scene->m_cameras.size()) ? m_scene->m_cameras[view].get() : nullptr;
    SceneObject* target = rider ? rider->m_cameraTarget : nullptr;
    const int32_t mode = m_cameraMode[view];
    if (target) {
        if (own && mode != OUT_OF_RACE && rider->m_cameraReset.get()) snapBehind(*own, *target, *rider);
        if (own && mode == CHASE) chase(*own, *target, *rider);
        Camera* shown = viewCamera(view);
        if (shown && (mode == REAR || mode == FINISHED) && rider->m_object)
            lookBack(*shown, *target, *rider->m_object, mode == FINISHED ? FINISH_OFFSET : NO_OFFSET);
        if (shown && mode == FINISHED && m_cameraClearance)
            findRoom(*shown, *target, *m_cameraClearance,
                     pictureHalfWidth(m_viewCount == 2, m_renderer ? m_renderer->m_zoomReference : ZOOM_REFERENCE),
                     m_finishTurn[view]);
        if (shown && mode != OUT_OF_RACE && m_cameraClearance) keepClear(*shown, *target, *m_cameraClearance);
    }
    if (!m_renderer) return;

    const int32_t width = m_renderer->m_screenWidth, height = m_renderer->m_screenHeight;
    const bool split = m_viewCount == 2;
    const int32_t y = view == 0 ? 0 : height / 2;
    const int32_t h = !split ? height : view == 0 ? int32_t(height * 0.5) : height / 2;
    m_renderer->m_targetX = 0;
    m_renderer->m_targetY = y;
    m_renderer->m_targetWidth = width;
    m_renderer->m_targetHeight = h;
    m_renderer->setViewport(0, uint32_t(y), uint32_t(width), uint32_t(h), 0.0f, 1.0f);
    m_renderer->m_fieldOfViewX = viewAngle(split ? SPLIT_VIEW_SCALE : VIEW_SCALE);
    m_renderer->m_fieldOfViewY = viewAngle(VIEW_SCALE_UP);
}
