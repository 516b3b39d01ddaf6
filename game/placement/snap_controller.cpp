/*
 * Keeps the record of which figure holds which point and updates it when a drag ends. Registering
 * a figure hooks its events; a finished drag then picks a target point and either swaps two
 * figures or moves one. The holder list here and each figure's own SnapPoint describe the same
 * fact, so they have to change together.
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
    // The handlers were added with `this` as their key, so the same key takes them off again.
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
            // A figure already marked for destruction counts as gone even while its handle still
            // resolves. Its entry stays until Hold overwrites it or Release drops it.
            DraggablePlayers* figure = holder.get();
            return figure && !figure->gameObject().IsDestroyRequested() ? figure : nullptr;
        }
    return nullptr;
}

void SnapController::Hold(engine::ObjectRef point, DraggablePlayers& figure) {
    // Replacing in place keeps at most one entry per point, which lets Occupant stop at the first
    // match.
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

void SnapController::OnDragEnded(DraggablePlayers& c) {
    engine::GameObject& figure = c.gameObject();
    const engine::Vec3 at = figure.localPosition();
    const engine::ObjectRef old = c.SnapPoint();
    const bool holdsPoint = static_cast<bool>(old.get());

    engine::ObjectRef best;
    float bestDistance = -1;
    for (const engine::ObjectRef& point : _snapPoints) {
        const engine::GameObject* p = point.get();
        if (!p) continue;
        // Distance uses local x and y, so figures and points need parents with the same frame.
        const engine::Vec3 pp = p->localPosition();
        const float d = std::hypot(at.x - pp.x, at.y - pp.y);
        if (best && !(d < bestDistance)) continue;
        // A figure that already holds a point may pick an occupied one, because it has a point to
        // offer in exchange.
        if (Occupant(point) && !holdsPoint) continue;  // a new figure only takes free points
        best = point;
        bestDistance = d;
    }
    engine::GameObject* target = best.get();
    if (!target) return;
    if (holdsPoint && bestDistance > _snapRange) return;  // dropped too far: it stays where it is

    // The occupant can be the dragged figure itself, when its own point is nearest. `old` and
    // `best` are then equal and the swap simply puts it back.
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
    // Without the comparison, a figure returning to its own point would lose the entry Hold has
    // just written.
    if (holdsPoint && !(old == best)) Release(old);
    c.SnapPoint(best);
}

// A drag leaves the figures' bars as they are: they show all the time.
void SnapController::EnabledHealthBars() const {}

void SnapController::DisabledHealthBars() const {}

}  // namespace game
