/*
 * Decides where figures stand, keeping one entry per point in `_playersOnGrid` and the matching
 * point in each figure. Registration joins the controller to a figure's events, so it must come
 * before the figure's drag-ended event for OnDragEnded to place it. That method treats a figure
 * without a living point as new and any other as a move, and updates both sides of the record
 * together. Line reports the standing by point index, and an expected line given before placement
 * steers new figures to such indexes.
 */
#include "game/placement/snap_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace game {

void SnapController::AddPlayersInMobsCollision(DraggablePlayers* draggablePlayers) {
    if (!draggablePlayers) return;
    _draggablePlayers.emplace_back(draggablePlayers);
    // The handlers go through a handle: a controller that is gone is never called.
    const engine::Ref<SnapController> self(this);
    // The trailing `this` is the key by which OnDisable takes the handler off again.
    draggablePlayers->_dragEndedCallback.Add(
        [self](DraggablePlayers* figure) {
            if (SnapController* c = self.get(); c && figure) c->OnDragEnded(*figure);
        },
        this);
    draggablePlayers->MouseDrag.Add(
        [self] {
            if (SnapController* c = self.get()) c->EnabledHealthBars();
        },
        this);
    draggablePlayers->MouseUp.Add(
        [self] {
            if (SnapController* c = self.get()) c->DisabledHealthBars();
        },
        this);
}

void SnapController::OnDisable() {
    for (const engine::Ref<DraggablePlayers>& ref : _draggablePlayers) {
        DraggablePlayers* figure = ref.get();
        if (!figure) continue;
        figure->_dragEndedCallback.RemoveByKey(this);
        figure->MouseDrag.RemoveByKey(this);
        figure->MouseUp.RemoveByKey(this);
    }
}

DraggablePlayers* SnapController::Occupant(engine::ObjectRef point) const {
    for (const auto& [p, holder] : _playersOnGrid)
        if (p == point) {
            DraggablePlayers* figure = holder.get();
            // A figure marked for destruction frees its point at once; its stale entry may stay
            // until Hold overwrites it.
            return figure && !figure->gameObject().IsDestroyRequested() ? figure : nullptr;
        }
    return nullptr;
}

void SnapController::Hold(engine::ObjectRef point, DraggablePlayers& figure) {
    for (auto& entry : _playersOnGrid)
        if (entry.first == point) {
            entry.second = &figure;
            return;
        }
    _playersOnGrid.emplace_back(point, &figure);
}

void SnapController::Release(engine::ObjectRef point) {
    std::erase_if(_playersOnGrid, [point](const auto& entry) { return entry.first == point; });
}

LineOrder SnapController::Line() const {
    LineOrder line;
    line.points = static_cast<int32_t>(_snapPoints.size());
    for (size_t i = 0; i < _snapPoints.size(); ++i)
        if (const DraggablePlayers* figure = Occupant(_snapPoints[i]); figure && figure->characterNumber >= 0)
            line.places.push_back({static_cast<int32_t>(i), figure->characterNumber});
    return line;
}

bool SnapController::Expected(const engine::ObjectRef& point) const {
    return std::any_of(_expectedLine.begin(), _expectedLine.end(), [&](const LinePlace& p) {
        // Expected indexes may not fit the present list: with five points, index 5 matches
        // nothing.
        return p.point >= 0 && static_cast<size_t>(p.point) < _snapPoints.size() && _snapPoints[p.point] == point;
    });
}

engine::ObjectRef SnapController::TakeExpectedPoint(const DraggablePlayers& figure) {
    const auto kept = std::find_if(_expectedLine.begin(), _expectedLine.end(),
                                   [&](const LinePlace& p) { return p.character == figure.characterNumber; });
    // The figure's number is checked before the erase, so a figure without a character (-1) uses
    // up no entry.
    if (kept == _expectedLine.end() || figure.characterNumber < 0) return {};
    const int32_t index = kept->point;
    _expectedLine.erase(kept);
    if (index < 0 || static_cast<size_t>(index) >= _snapPoints.size()) return {};
    const engine::ObjectRef point = _snapPoints[index];
    return point.get() && !Occupant(point) ? point : engine::ObjectRef{};
}

void SnapController::OnDragEnded(DraggablePlayers& c) {
    engine::GameObject& figure = c.gameObject();
    const engine::Vec3 at = figure.localPosition();
    const engine::ObjectRef old = c.SnapPoint();
    const bool holdsPoint = static_cast<bool>(old.get());

    engine::ObjectRef best = holdsPoint ? engine::ObjectRef{} : TakeExpectedPoint(c);
    if (best) {
        figure.SetLocalPosition(best->localPosition());
        Hold(best, c);
        c.SnapPoint(best);
        return;
    }
    // A new figure passes over the points kept for others while any other point is free.
    const bool keepExpected = !holdsPoint && std::any_of(_snapPoints.begin(), _snapPoints.end(), [&](const auto& p) {
        return p.get() && !Occupant(p) && !Expected(p);
    });
    float bestDistance = -1;
    for (const engine::ObjectRef& point : _snapPoints) {
        const engine::GameObject* p = point.get();
        if (!p) continue;
        const engine::Vec3 pp = p->localPosition();
        const float d = std::hypot(at.x - pp.x, at.y - pp.y);
        // The first usable point is taken whatever its distance, so the starting -1 is never
        // compared; after that only a strictly smaller distance wins.
        if (best && !(d < bestDistance)) continue;
        if (Occupant(point) && !holdsPoint) continue;  // a new figure only takes free points
        // This cannot leave a new figure without a place: `keepExpected` is true only when some
        // other free point remains to be chosen.
        if (keepExpected && Expected(point)) continue;
        best = point;
        bestDistance = d;
    }
    engine::GameObject* target = best.get();
    if (!target) return;
    // With a range of 0.5, a drop 0.5 away still snaps and one 0.7 away does not; the figure then
    // keeps its old point in the record.
    if (holdsPoint && bestDistance > _snapRange) return;  // dropped too far: it stays where it is

    // The occupant can be the dragged figure itself, when its own point is the nearest; the
    // exchange then just sets it back there.
    if (DraggablePlayers* o = Occupant(best)) {
        // Change places: the occupant goes to the dragged figure's old point.
        o->gameObject().SetLocalPosition(old->localPosition());
        o->SnapPoint(old);
        Hold(old, *o);
        Hold(best, c);
        figure.SetLocalPosition(target->localPosition());
        c.SnapPoint(best);
        return;
    }
    figure.SetLocalPosition(target->localPosition());
    Hold(best, c);
    // When the point is unchanged, releasing it would erase the entry Hold has just written.
    if (holdsPoint && !(old == best)) Release(old);
    c.SnapPoint(best);
}

// A drag leaves the figures' bars as they are: they show all the time.
void SnapController::EnabledHealthBars() const {}

void SnapController::DisabledHealthBars() const {}

}  // namespace game
