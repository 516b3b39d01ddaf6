#include "engine/physics/pair_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {
// A box covering more cells than this is compared with every box instead.
constexpr int64_t kMaxCellsPerBox = 16;
// The cell side is this many times the median box side: a typical box covers one to four cells.
constexpr float kCellPerMedian = 2;
// The median comes from at most this many boxes, spread over the list.
constexpr size_t kSample = 64;
// Cell coordinates stay within this, so that sums and differences of them cannot overflow.
constexpr float kCellLimit = 1 << 29;

// A sum is finite only if every term is (and the terms are not absurdly large).
bool Finite(const Aabb& b) {
    return std::isfinite(b.min.x + b.min.y + b.max.x + b.max.y);
}

uint64_t Key(int32_t x, int32_t y) {
    return (uint64_t(uint32_t(x)) << 32) | uint32_t(y);
}

uint64_t Mix(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}
}  // namespace

int32_t PairGrid::CellOf(float v) const {
    const float c = std::clamp(v * inv_cell_, -kCellLimit, kCellLimit);
    const auto i = static_cast<int32_t>(c);
    return i - (c < static_cast<float>(i));  // floor
}

uint32_t PairGrid::HashedSlotOf(int32_t x, int32_t y) {
    const uint64_t key = Key(x, y);
    const auto mask = static_cast<uint32_t>(keys_.size() - 1);
    for (auto i = static_cast<uint32_t>(Mix(key)) & mask;; i = (i + 1) & mask) {
        if (!occupied_[i]) {
            occupied_[i] = 1;
            keys_[i] = key;
            return i;
        }
        if (keys_[i] == key) return i;
    }
}

void PairGrid::CellOfSlot(size_t slot, int32_t& x, int32_t& y) const {
    if (hashed_) {
        x = int32_t(uint32_t(keys_[slot] >> 32));
        y = int32_t(uint32_t(keys_[slot]));
    } else {
        x = grid_x_ + int32_t(slot % grid_w_);
        y = grid_y_ + int32_t(slot / grid_w_);
    }
}

inline void PairGrid::Test(const Entry& p, const Entry& q, size_t slot,
                           std::vector<std::pair<uint32_t, uint32_t>>& out) const {
    // Most pairs fail, and at random: the comparisons combine without branching.
    const bool hit = (p.bounds.min.x <= q.bounds.max.x) & (q.bounds.min.x <= p.bounds.max.x) &
                     (p.bounds.min.y <= q.bounds.max.y) & (q.bounds.min.y <= p.bounds.max.y) &
                     ((p.touches & q.layer_bit) != 0) & ((q.touches & p.layer_bit) != 0);
    if (!hit) return;
    // The overlap's lower-left corner; floor is monotonic, so its cell is the higher of the two
    // boxes' first cells, and each pair is reported by one cell only.
    int32_t cx, cy;
    CellOfSlot(slot, cx, cy);
    if (CellOf(std::max(p.bounds.min.x, q.bounds.min.x)) != cx ||
        CellOf(std::max(p.bounds.min.y, q.bounds.min.y)) != cy)
        return;
    out.emplace_back(std::min(p.box, q.box), std::max(p.box, q.box));
}

void PairGrid::FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    const auto n = static_cast<uint32_t>(boxes.size());
    if (n < 2) return;

    // The cell side, from the median side of a sample of the boxes.
    sample_.clear();
    const size_t stride = std::max<size_t>(1, n / kSample);
    for (size_t i = 0; i < n; i += stride)
        if (const Aabb& b = boxes[i].bounds; Finite(b))
            sample_.push_back(std::max(b.max.x - b.min.x, b.max.y - b.min.y));
    if (!sample_.empty()) {
        std::nth_element(sample_.begin(), sample_.begin() + sample_.size() / 2, sample_.end());
        cell_ = kCellPerMedian * sample_[sample_.size() / 2];
    }
    if (!(cell_ > 1e-4f) || !std::isfinite(cell_)) cell_ = 1;
    inv_cell_ = 1 / cell_;

    // The cells of each box, and the area they span.
    skip_.assign(n, 0);
    large_.clear();
    cells_.resize(n);
    size_t entries = 0;
    int32_t gx0 = INT32_MAX, gy0 = INT32_MAX, gx1 = INT32_MIN, gy1 = INT32_MIN;
    for (uint32_t i = 0; i < n; ++i) {
        const Aabb& b = boxes[i].bounds;
        if (!Finite(b)) {
            skip_[i] = 1;
            continue;
        }
        Cells& c = cells_[i];
        c = {CellOf(b.min.x), CellOf(b.min.y), CellOf(b.max.x), CellOf(b.max.y)};
        const int64_t covered = int64_t(c.x1 - c.x0 + 1) * int64_t(c.y1 - c.y0 + 1);
        if (covered > kMaxCellsPerBox) {
            skip_[i] = 2;
            large_.push_back(i);
            continue;
        }
        entries += size_t(covered);
        gx0 = std::min(gx0, c.x0);
        gy0 = std::min(gy0, c.y0);
        gx1 = std::max(gx1, c.x1);
        gy1 = std::max(gy1, c.y1);
    }

    size_t slots = 0;
    if (entries > 0) {
        const int64_t area = int64_t(gx1 - gx0 + 1) * int64_t(gy1 - gy0 + 1);
        hashed_ = area > std::max<int64_t>(1024, 4 * int64_t(entries));
        if (hashed_) {
            slots = std::bit_ceil(std::max<size_t>(16, entries * 2));
            keys_.resize(slots);
            occupied_.assign(slots, 0);
        } else {
            slots = size_t(area);
            grid_x_ = gx0;
            grid_y_ = gy0;
            grid_w_ = uint32_t(gx1 - gx0 + 1);
        }
    }

    // Thread each box into the lists of the cells it covers.
    triggers_.assign(slots, kNone);
    solids_.assign(slots, kNone);
    entries_.resize(entries);
    uint32_t e = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (skip_[i]) continue;
        const Cells& c = cells_[i];
        const Aabb& b = boxes[i].bounds;
        std::vector<uint32_t>& heads = boxes[i].trigger ? triggers_ : solids_;
        for (int32_t y = c.y0; y <= c.y1; ++y)
            for (int32_t x = c.x0; x <= c.x1; ++x) {
                uint32_t& head = heads[SlotOf(x, y)];
                entries_[e] = {b, i, head, boxes[i].layer_bit, boxes[i].touches};
                head = e++;
            }
    }

    // In each cell: every trigger with the triggers after it and with every solid box.
    for (size_t s = 0; s < slots; ++s)
        for (uint32_t a = triggers_[s]; a != kNone; a = entries_[a].next) {
            const Entry& p = entries_[a];
            for (uint32_t b = p.next; b != kNone; b = entries_[b].next) Test(p, entries_[b], s, out);
            for (uint32_t b = solids_[s]; b != kNone; b = entries_[b].next) Test(p, entries_[b], s, out);
        }

    auto consider = [&](uint32_t i, uint32_t j) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        return (a.trigger || b.trigger) && (a.touches & b.layer_bit) && (b.touches & a.layer_bit) &&
               a.bounds.Overlaps(b.bounds);
    };
    for (uint32_t i : large_)
        for (uint32_t j = 0; j < n; ++j) {
            if (j == i || skip_[j] == 1 || (skip_[j] == 2 && j < i)) continue;
            if (consider(i, j)) out.emplace_back(std::min(i, j), std::max(i, j));
        }
}

}  // namespace engine
