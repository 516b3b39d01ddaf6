#pragma once
// Finds the overlapping pairs among many boxes in time that grows with their number, not its square:
// a uniform grid whose cell side follows the typical box. Each box goes into the cells it covers; only
// boxes sharing a cell are compared, and a pair is reported in one cell only (the one holding the
// lower-left corner of their overlap). Boxes far larger than a cell are compared with every box
// instead of filling many cells. The grid is a plain array over the occupied area when that area is
// small next to the number of boxes (the usual case: one screen of play), else a hash of the cells.
//
// A crowd on one layer often fills a few cells: a cell keeps its boxes grouped by trigger and layer
// (layers that touch the same layers share a group), and two groups that may not touch are never
// compared box by box. Boxes of a layer that can touch none of the boxes present go into no cell,
// and a solid box goes only into the cells holding a trigger. A crowd that can meet only a few boxes
// (gold that only the figures can pick up) goes into no cell either: each of its boxes is compared
// with those few directly, and what it meets is given in the cell the grid would have given it in.
//
// The pairs come out in a steady order that depends on the boxes alone: cell by cell, and within a
// cell by trigger from the last to the first, each with the triggers before it and then the solid
// boxes, from the last; then the pairs of the large boxes.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/box_collider_2d.h"

namespace engine {

class PairGrid {
  public:
    struct Box {
        Aabb bounds;
        bool trigger = false;    // pairs without a trigger are not wanted
        uint32_t layer_bit = 1;  // the box's layer, as a bit
        uint32_t touches = ~0u;  // the layers it may touch; both sides must agree
    };

    // Finds every overlapping pair (i < j) in which at least one box is a trigger. Boxes with
    // coordinates that are not finite, or with a minimum beyond the maximum, take part in nothing.
    // Reuses its storage between calls.
    void FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<uint32_t, uint32_t>>& out);

    float cellSize() const { return cell_; }
    bool usedHash() const { return hashed_; }

  private:
    struct Cells {
        int32_t x0, y0, x1, y1;
    };
    // A box as a cell holds it. A cell's entries lie together, group by group: triggers first.
    struct Entry {
        Aabb bounds;
        uint32_t box;
        uint32_t layer_bit;
        uint32_t touches;
        uint32_t group;
    };
    // A cell's entries of one group.
    struct Run {
        uint32_t group, begin, end;
    };
    // The entries [from, to) of a cell that the triggers of one of its runs are compared with.
    struct Span {
        uint32_t run, from, to;
        bool solid;   // the entries are solid boxes
        bool itself;  // the entries begin with the run itself: each trigger meets those after it
        bool one_group;
    };
    // A pair found outside the grid, waiting for its cell: its key as below, and whether it is
    // a trigger's with a solid box.
    struct Hit {
        uint32_t slot;
        bool solid;
        uint64_t key;
    };
    // A box's kind: triggers by layer 0..31, then triggers of any other layer mask; then solid
    // boxes the same way. Groups are made of kinds.
    static constexpr uint32_t kKinds = 66, kFirstSolidKind = 33;
    // The kind of boxes outside the grid, and the group of kinds taking no part.
    static constexpr uint8_t kNoKind = kKinds, kNoGroup = 0xFF;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static uint32_t KindOf(const Box& b);

    int32_t CellOf(float v) const;
    Cells CellsOf(const Aabb& b) const;
    uint32_t SlotOf(int32_t x, int32_t y) {
        return hashed_ ? HashedSlotOf(x, y) : uint32_t(y - grid_y_) * grid_w_ + uint32_t(x - grid_x_);
    }
    uint32_t HashedSlotOf(int32_t x, int32_t y);
    void CellOfSlot(size_t slot, int32_t& x, int32_t& y) const;
    // Whether p and q overlap, may touch, and `slot` holds the lower-left corner of their overlap.
    bool Test(const Entry& p, const Entry& q, size_t slot) const;
    using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;
    // What a first pass over the boxes learns: the cells they cover, the occupied area, and the
    // layers of each kind of box (of those in the grid; the large boxes count in the sums).
    struct Survey {
        size_t entries = 0;  // cells covered by the boxes in the grid
        Cells area{};
        uint32_t kind_size[kKinds] = {}, kind_layers[kKinds] = {}, kind_touches[kKinds] = {};
        uint32_t layers = 0, touches = 0, trigger_layers = 0, trigger_touches = 0;
        bool KindsTouch(uint32_t a, uint32_t b) const {
            return (kind_touches[a] & kind_layers[b]) && (kind_touches[b] & kind_layers[a]);
        }
    };
    // The groups formed of the kinds present: their sizes, where each starts in by_group_, and
    // those kept out of the grid.
    struct Groups {
        uint32_t kinds = 0;  // kinds present that take part
        uint32_t present[kKinds];
        uint32_t count = 0;  // groups
        uint32_t size[kKinds] = {};
        uint32_t start[kKinds + 1] = {};
        uint32_t triggers = 0, solids = 0;  // boxes in trigger groups and in solid ones
        bool direct[kKinds] = {};
        bool any_direct = false;
    };
    // How one cell's runs are to be compared (see FindInSlot).
    struct SpanPlan {
        size_t trigger_runs = 0, solid_spans = 0;
        bool one_group = true;
    };

    // FindPairs, phase by phase.
    void ChooseCellSize(const std::vector<Box>& boxes);
    void SurveyBoxes(const std::vector<Box>& boxes, Survey& survey);
    size_t LayOutSlots(const Survey& survey);  // dense or hashed; the number of slots
    void FormGroups(const Survey& survey, Groups& groups);
    void KeepCrowdsOut(Groups& groups) const;
    void GiveHashedSlots(uint32_t n, size_t entries);
    // One group of triggers and at most one of solid boxes: cells as threaded lists.
    void FindThreaded(const std::vector<Box>& boxes, const Groups& groups, size_t slots, size_t entries,
                      Pairs& out);
    // Any other mix: cells as runs of entries, group by group, and the crowds kept out.
    void FindByGroup(const std::vector<Box>& boxes, Groups& groups, size_t slots, Pairs& out);
    void SortByGroup(uint32_t n, Groups& groups);
    void CountCells(const Groups& groups, size_t slots);
    void FindCrowdsDirectly(const std::vector<Box>& boxes, const Groups& groups);
    void PlaceEntries(const std::vector<Box>& boxes, size_t slots);
    void FindWithLarge(const std::vector<Box>& boxes, Pairs& out) const;

    // The pairs of one cell, with those found outside the grid in it; phase by phase below.
    void FindInSlot(size_t slot, const Hit* hits, const Hit* hits_end, Pairs& out);
    void SplitIntoRuns(uint32_t begin, uint32_t end);
    SpanPlan PlanSpans();
    void FindInOrder(size_t slot, Pairs& out) const;
    void FindAndSort(size_t slot, const Hit* hits, const Hit* hits_end, Pairs& out);
    void MergeHits(Pairs& out) const;

    template <class F>
    void ForEachSlot(uint32_t i, F&& f) const;  // calls f(slot) for each cell of box i
    template <class F>
    bool MayMeetTrigger(uint32_t i, F&& holds_trigger) const;
    Entry EntryOf(const std::vector<Box>& boxes, uint32_t i) const;
    bool Meets(uint32_t g, uint32_t h) const;  // whether groups g and h are to be paired

    float cell_ = 1, inv_cell_ = 1;
    bool hashed_ = false;
    int32_t grid_x_ = 0, grid_y_ = 0;  // dense: the lowest cell; slots run row by row
    uint32_t grid_w_ = 0;

    std::vector<Cells> cells_;     // per box
    std::vector<uint8_t> skip_;    // per box: 1 not finite or inverted, 2 large
    std::vector<uint32_t> large_;  // boxes compared with everything
    std::vector<float> sample_;
    std::vector<uint64_t> keys_;        // hashed: the cell in each slot
    std::vector<uint8_t> occupied_;     // hashed: whether the slot holds a cell
    std::vector<uint32_t> first_cell_;  // hashed, per box in the grid: where its slots begin in slot_of_
    std::vector<uint32_t> slot_of_;     // hashed: the slot of each cell of each box in the grid, box by box
    // Each cell of each trigger, as its slot and the box; each of a solid box in a slot holding a trigger.
    std::vector<std::pair<uint32_t, uint32_t>> trigger_cells_, solid_cells_;
    std::vector<uint32_t> start_;     // per slot: where its entries begin; one more at the end
    std::vector<uint32_t> fill_;      // per slot: where its next entry goes
    std::vector<uint32_t> heads_;     // threaded: per slot, its first trigger and first solid box
    std::vector<uint32_t> next_;      // threaded: per entry, the next of the same list
    std::vector<uint8_t> kind_;       // per box in the grid
    std::vector<uint32_t> by_group_;  // the boxes in the grid, group by group
    std::vector<Entry> entries_;
    std::vector<Run> runs_;
    std::vector<Span> spans_;
    // The pairs found in the cell at hand, as the later box's index and the other's, both inverted
    // so that sorting puts them in the order given: pairs of two triggers, and of a trigger (first)
    // and a solid box.
    std::vector<uint64_t> trigger_hits_, solid_hits_;
    std::vector<Hit> direct_hits_;            // the pairs of the crowds kept out of the grid, cell by cell
    std::vector<uint32_t> partners_;          // the few boxes each such crowd may meet, crowd by crowd
    uint8_t group_of_kind_[kKinds + 1] = {};  // and kNoGroup for kNoKind
    uint8_t touch_[kKinds][kKinds] = {};      // whether two groups may touch
    uint32_t trigger_groups_ = 0;             // the groups of triggers come first
};

}  // namespace engine
