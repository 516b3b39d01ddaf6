#pragma once
// Finds the overlapping pairs among many boxes in time that grows with their number, not its square:
// a uniform grid, hashed, whose cell side follows the typical box. Each box goes into the cells it
// covers; only boxes sharing a cell are compared, and a pair is reported in one cell only (the one
// holding the lower-left corner of their overlap). Boxes far larger than the cell are compared with
// every box instead of filling many cells.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/box_collider_2d.h"

namespace engine {

class PairGrid {
  public:
    struct Box {
        Aabb bounds;
        bool trigger = false;  // pairs without a trigger are not wanted
    };

    // Finds every overlapping pair (i < j) in which at least one box is a trigger. Boxes with
    // coordinates that are not finite take part in nothing. Reuses its storage between calls.
    void FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<uint32_t, uint32_t>>& out);

    float cellSize() const { return cell_; }

  private:
    struct Slot {
        uint64_t key = 0;
        uint32_t stamp = 0;  // a slot is in use only when it carries the current stamp
        uint32_t count = 0;
        uint32_t start = 0;
        uint32_t fill = 0;
    };
    uint32_t SlotOf(uint64_t key);
    bool CellRange(const Aabb& b, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const;
    uint64_t CellKey(float x, float y) const;

    float cell_ = 1;
    uint32_t stamp_ = 0;
    std::vector<Slot> table_;
    std::vector<uint32_t> used_;        // slots in use this call, in the order first met
    std::vector<uint32_t> entry_slot_;  // per covered cell, in box order
    std::vector<uint32_t> entry_box_;
    std::vector<uint32_t> items_;  // box indices grouped by cell
    std::vector<uint32_t> large_;  // boxes compared with everything
    std::vector<uint8_t> skip_;    // per box: not finite, or large
    std::vector<float> sides_;
};

}  // namespace engine
