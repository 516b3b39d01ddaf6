#pragma once
// Finds the overlapping pairs among many boxes in time that grows with their number, not its square:
// a uniform grid whose cell side follows the typical box. Each box goes into the cells it covers; only
// boxes sharing a cell are compared, and a pair is reported in one cell only (the one holding the
// lower-left corner of their overlap). Boxes far larger than a cell are compared with every box
// instead of filling many cells. The grid is a plain array over the occupied area when that area is
// small next to the number of boxes (the usual case: one screen of play), else a hash of the cells.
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
        uint32_t layer_bit = 1;        // the box's layer, as a bit
        uint32_t touches = ~0u;        // the layers it may touch; both sides must agree
    };

    // Finds every overlapping pair (i < j) in which at least one box is a trigger. Boxes with
    // coordinates that are not finite take part in nothing. Reuses its storage between calls.
    void FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<uint32_t, uint32_t>>& out);

    float cellSize() const { return cell_; }
    bool usedHash() const { return hashed_; }

  private:
    struct Cells {
        int32_t x0, y0, x1, y1;
    };
    // A box as a cell holds it. Each cell keeps two lists threaded through the entries, one of its
    // triggers and one of its other boxes, so that pairs of two solid boxes are never looked at.
    struct Entry {
        Aabb bounds;
        uint32_t box;
        uint32_t next;  // the next entry of the same list
        uint32_t layer_bit;
        uint32_t touches;
    };
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    int32_t CellOf(float v) const;
    uint32_t SlotOf(int32_t x, int32_t y) {
        return hashed_ ? HashedSlotOf(x, y) : uint32_t(y - grid_y_) * grid_w_ + uint32_t(x - grid_x_);
    }
    uint32_t HashedSlotOf(int32_t x, int32_t y);
    void CellOfSlot(size_t slot, int32_t& x, int32_t& y) const;
    // Reports p and q if they overlap and `slot` holds the lower-left corner of their overlap.
    void Test(const Entry& p, const Entry& q, size_t slot,
              std::vector<std::pair<uint32_t, uint32_t>>& out) const;

    float cell_ = 1, inv_cell_ = 1;
    bool hashed_ = false;
    int32_t grid_x_ = 0, grid_y_ = 0;  // dense: the lowest cell; slots run row by row
    uint32_t grid_w_ = 0;

    std::vector<Cells> cells_;     // per box
    std::vector<uint8_t> skip_;    // per box: 1 not finite, 2 large
    std::vector<uint32_t> large_;  // boxes compared with everything
    std::vector<float> sample_;
    std::vector<uint64_t> keys_;      // hashed: the cell in each slot
    std::vector<uint8_t> occupied_;   // hashed: whether the slot holds a cell
    std::vector<uint32_t> triggers_;  // per slot: the first entry of its trigger list
    std::vector<uint32_t> solids_;    // per slot: the first entry of its list of other boxes
    std::vector<Entry> entries_;
};

}  // namespace engine
