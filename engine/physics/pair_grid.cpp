#include "engine/physics/pair_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {
// A box covering more cells than this is compared with every box instead.
constexpr int64_t kMaxCellsPerBox = 16;
constexpr double kCellLimit = 1 << 30;

bool Finite(const Aabb& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}

uint64_t Pack(int32_t x, int32_t y) {
    return (uint64_t(uint32_t(x)) << 32) | uint32_t(y);
}

uint64_t Mix(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    return k;
}
}  // namespace

bool PairGrid::CellRange(const Aabb& b, int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const {
    auto cell = [this](float v) {
        return static_cast<int32_t>(std::clamp(std::floor(double(v) / cell_), -kCellLimit, kCellLimit));
    };
    x0 = cell(b.min.x);
    y0 = cell(b.min.y);
    x1 = cell(b.max.x);
    y1 = cell(b.max.y);
    return int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) <= kMaxCellsPerBox;
}

uint64_t PairGrid::CellKey(float x, float y) const {
    auto cell = [this](float v) {
        return static_cast<int32_t>(std::clamp(std::floor(double(v) / cell_), -kCellLimit, kCellLimit));
    };
    return Pack(cell(x), cell(y));
}

uint32_t PairGrid::SlotOf(uint64_t key) {
    const auto mask = static_cast<uint32_t>(table_.size() - 1);
    auto i = static_cast<uint32_t>(Mix(key)) & mask;
    while (true) {
        Slot& s = table_[i];
        if (s.stamp != stamp_) {
            s = Slot{key, stamp_, 0, 0, 0};
            used_.push_back(i);
            return i;
        }
        if (s.key == key) return i;
        i = (i + 1) & mask;
    }
}

void PairGrid::FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    const auto n = static_cast<uint32_t>(boxes.size());
    if (n < 2) return;

    // The cell side: twice the median box side, so that a typical box covers one to four cells.
    skip_.assign(n, 0);
    sides_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        const Aabb& b = boxes[i].bounds;
        if (!Finite(b)) {
            skip_[i] = 1;
            continue;
        }
        sides_.push_back(std::max(b.max.x - b.min.x, b.max.y - b.min.y));
    }
    if (sides_.size() < 2) return;
    std::nth_element(sides_.begin(), sides_.begin() + sides_.size() / 2, sides_.end());
    cell_ = 2 * sides_[sides_.size() / 2];
    if (!(cell_ > 1e-4f)) cell_ = 1;

    // Size the table for the cells to come; stamps spare clearing it.
    large_.clear();
    size_t entries = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (skip_[i]) continue;
        int32_t x0, y0, x1, y1;
        if (!CellRange(boxes[i].bounds, x0, y0, x1, y1)) {
            skip_[i] = 2;
            large_.push_back(i);
            continue;
        }
        entries += size_t(x1 - x0 + 1) * size_t(y1 - y0 + 1);
    }
    const size_t capacity = std::bit_ceil(std::max<size_t>(16, entries * 2));
    if (table_.size() < capacity) {
        table_.assign(capacity, Slot{});
        stamp_ = 0;
    }
    if (++stamp_ == 0) {  // wrapped: every old stamp could look current
        std::fill(table_.begin(), table_.end(), Slot{});
        stamp_ = 1;
    }
    used_.clear();
    entry_slot_.clear();
    entry_box_.clear();

    for (uint32_t i = 0; i < n; ++i) {
        if (skip_[i]) continue;
        int32_t x0, y0, x1, y1;
        CellRange(boxes[i].bounds, x0, y0, x1, y1);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const uint32_t s = SlotOf(Pack(x, y));
                ++table_[s].count;
                entry_slot_.push_back(s);
                entry_box_.push_back(i);
            }
    }
    uint32_t start = 0;
    for (uint32_t s : used_) {
        table_[s].start = start;
        start += table_[s].count;
    }
    items_.resize(start);
    for (size_t e = 0; e < entry_slot_.size(); ++e) {
        Slot& s = table_[entry_slot_[e]];
        items_[s.start + s.fill++] = entry_box_[e];
    }

    auto consider = [&](uint32_t i, uint32_t j) {
        const Box& a = boxes[i];
        const Box& b = boxes[j];
        return (a.trigger || b.trigger) && a.bounds.Overlaps(b.bounds);
    };
    for (uint32_t s : used_) {
        const Slot& slot = table_[s];
        if (slot.count < 2) continue;
        const uint32_t* cell = items_.data() + slot.start;
        for (uint32_t a = 0; a < slot.count; ++a)
            for (uint32_t b = a + 1; b < slot.count; ++b) {
                const uint32_t i = cell[a], j = cell[b];
                if (!consider(i, j)) continue;
                const Aabb& p = boxes[i].bounds;
                const Aabb& q = boxes[j].bounds;
                if (CellKey(std::max(p.min.x, q.min.x), std::max(p.min.y, q.min.y)) != slot.key) continue;
                out.emplace_back(std::min(i, j), std::max(i, j));
            }
    }
    for (uint32_t i : large_)
        for (uint32_t j = 0; j < n; ++j) {
            if (j == i || skip_[j] == 1 || (skip_[j] == 2 && j < i)) continue;
            if (consider(i, j)) out.emplace_back(std::min(i, j), std::max(i, j));
        }
}

}  // namespace engine
