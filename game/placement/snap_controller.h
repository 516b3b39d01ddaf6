#pragma once
// The snap points of the field and which figure holds which. A released figure that holds a point
// goes to the nearest point within `_snapRange` (changing places with a figure already there) or
// stays where it was dropped; a new figure goes to the nearest free point however far. Distance ties
// go to the point earlier in the list. A point whose figure no longer exists counts as free. A return
// of a saved game can ask for the line as it was left (ExpectLine).
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/model/line_order.h"
#include "game/placement/draggable_players.h"

namespace game {

class SnapController : public engine::Component {
  public:
    static constexpr float kDefaultSnapRange = 0.5f;

    // Registers a figure: OnDragEnded, EnabledHealthBars and DisabledHealthBars join its events.
    void AddPlayersInMobsCollision(DraggablePlayers* draggablePlayers);
    void OnDisable() override;

    // The figure that holds `point`, if it still exists.
    DraggablePlayers* Occupant(engine::ObjectRef point) const;
    const std::vector<engine::Ref<DraggablePlayers>>& Registered() const { return _draggablePlayers; }

    // Where the figures stand: each living figure that knows its character, by point index.
    LineOrder Line() const;
    // A return of the line as it was left: each listed figure, when it is placed, goes to its point;
    // until then its point is kept for it (a figure not listed takes it only when nothing else is free).
    void ExpectLine(std::vector<LinePlace> places) { _expectedLine = std::move(places); }

    void Fields(engine::FieldVisitor& v) override {
        v.Field("_snapPoints", _snapPoints);
        v.Field("_draggablePlayers", _draggablePlayers);
        v.Field("_snapRange", _snapRange);
    }

    std::vector<engine::ObjectRef> _snapPoints;
    std::vector<engine::Ref<DraggablePlayers>> _draggablePlayers;
    float _snapRange = kDefaultSnapRange;

  private:
    void OnDragEnded(DraggablePlayers& c);
    void EnabledHealthBars() const;
    void DisabledHealthBars() const;
    void Hold(engine::ObjectRef point, DraggablePlayers& figure);
    void Release(engine::ObjectRef point);
    // The point kept for this new figure, if it is still free (the promise is used up either way).
    engine::ObjectRef TakeExpectedPoint(const DraggablePlayers& figure);
    bool Expected(const engine::ObjectRef& point) const;

    // Point and holder; a handful of points, so a flat list.
    std::vector<std::pair<engine::ObjectRef, engine::Ref<DraggablePlayers>>> _playersOnGrid;
    std::vector<LinePlace> _expectedLine;
};

}  // namespace game
