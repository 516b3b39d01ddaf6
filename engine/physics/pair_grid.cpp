#include "engine/physics/pair_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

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
// A group of boxes that can meet no more than this many is compared with them directly.
constexpr uint32_t kFew = 8;

// A box takes part when its sides are finite (a sum is finite only if every term is, and the terms
// are not absurdly large) and in order: an inverted box would count a negative number of cells.
bool Finite(const Aabb& b) {
    return std::isfinite(b.min.x + b.min.y + b.max.x + b.max.y) && b.min.x <= b.max.x && b.min.y <= b.max.y;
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

[[gnu::always_inline]] inline PairGrid::Cells PairGrid::CellsOf(const Aabb& b) const {
    // CellOf of the four sides at once, in one vector register (GCC and Clang vectors).
    using F4 = float __attribute__((vector_size(16)));
    using I4 = int32_t __attribute__((vector_size(16)));
    static_assert(sizeof(Aabb) == sizeof(F4) && sizeof(Cells) == sizeof(I4));
    F4 v;
    std::memcpy(&v, &b, sizeof v);
    F4 c = v * inv_cell_;
    const F4 lo = {-kCellLimit, -kCellLimit, -kCellLimit, -kCellLimit};
    const F4 hi = {kCellLimit, kCellLimit, kCellLimit, kCellLimit};
#if defined(__SSE__)
    // The same choices as below, one instruction each.
    c = _mm_min_ps(hi, _mm_max_ps(lo, c));
#else
    c = c < lo ? lo : c;
    c = hi < c ? hi : c;
#endif
    I4 i = __builtin_convertvector(c, I4);
    i += c < __builtin_convertvector(i, F4);  // floor: true is -1
    Cells out;
    std::memcpy(&out, &i, sizeof out);
    return out;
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

uint32_t PairGrid::KindOf(const Box& b) {
    const bool one_layer = b.layer_bit != 0 && (b.layer_bit & (b.layer_bit - 1)) == 0;
    const uint32_t layer = one_layer ? uint32_t(std::countr_zero(b.layer_bit)) : 32;
    return (b.trigger ? 0 : kFirstSolidKind) + layer;
}

[[gnu::always_inline]] inline bool PairGrid::Test(const Entry& p, const Entry& q, size_t slot) const {
    // Most pairs fail, and at random: the comparisons combine without branching.
    const bool hit = (p.bounds.min.x <= q.bounds.max.x) & (q.bounds.min.x <= p.bounds.max.x) &
                     (p.bounds.min.y <= q.bounds.max.y) & (q.bounds.min.y <= p.bounds.max.y) &
                     ((p.touches & q.layer_bit) != 0) & ((q.touches & p.layer_bit) != 0);
    if (!hit) return false;
    // The overlap's lower-left corner; floor is monotonic, so its cell is the higher of the two
    // boxes' first cells, and each pair is reported by one cell only.
    int32_t cx, cy;
    CellOfSlot(slot, cx, cy);
    return CellOf(std::max(p.bounds.min.x, q.bounds.min.x)) == cx &&
           CellOf(std::max(p.bounds.min.y, q.bounds.min.y)) == cy;
}

namespace {
uint64_t HitKey(uint32_t first, uint32_t second) {
    return (uint64_t(~first) << 32) | uint32_t(~second);
}
}  // namespace

void PairGrid::FindInSlot(size_t slot, const Hit* hits, const Hit* hits_end,
                          std::vector<std::pair<uint32_t, uint32_t>>& out) {
    const uint32_t begin = start_[slot], end = start_[slot + 1];
    const bool direct = hits != hits_end;
    if (end - begin < 2 && !direct) return;  // a lone trigger
    const Entry* entries = entries_.data();
    runs_.clear();
    for (uint32_t e = begin; e < end;) {
        const uint32_t g = entries[e].group;
        uint32_t f = e + 1;
        while (f < end && entries[f].group == g) ++f;
        runs_.push_back({g, e, f});
        e = f;
    }
    // Each group of triggers with itself and with every later group it may touch; neighbouring
    // groups it may touch, of triggers or of solid boxes, are gone through as one span.
    const size_t runs = runs_.size();
    spans_.clear();
    size_t trigger_runs = 0;
    for (size_t ra = 0; ra < runs && runs_[ra].group < trigger_groups_; ++ra, ++trigger_runs) {
        const uint8_t* touches = touch_[runs_[ra].group];
        for (size_t rb = ra; rb < runs;) {
            if (!touches[runs_[rb].group]) {
                ++rb;
                continue;
            }
            const bool solid = runs_[rb].group >= trigger_groups_;
            size_t rc = rb + 1;
            while (rc < runs && (runs_[rc].group >= trigger_groups_) == solid && touches[runs_[rc].group])
                ++rc;
            spans_.push_back(
                {uint32_t(ra), runs_[rb].begin, runs_[rc - 1].end, solid, rb == ra, rc == rb + 1});
            rb = rc;
        }
    }
    if (spans_.empty() && !direct) return;

    // One group of triggers, met by at most one group of solid boxes: each trigger, from the last,
    // with the triggers after it in the cell (made before it), then with the solid boxes, from the
    // last: the pairs come in order.
    size_t solid_spans = 0;
    bool one_group = true;
    for (const Span& span : spans_) {
        solid_spans += span.solid;
        one_group &= span.one_group;
    }
    if (trigger_runs == 1 && solid_spans <= 1 && one_group && !direct) {
        const Run a = runs_[0];
        for (uint32_t i = a.begin; i < a.end; ++i)
            for (const Span& span : spans_)
                for (uint32_t j = span.itself ? i + 1 : span.from; j < span.to; ++j)
                    if (Test(entries[i], entries[j], slot))
                        out.emplace_back(std::min(entries[i].box, entries[j].box),
                                         std::max(entries[i].box, entries[j].box));
        return;
    }

    // Else the pairs are sorted into order: by trigger from the last, with the triggers before it
    // and then the solid boxes, each from the last.
    trigger_hits_.clear();
    solid_hits_.clear();
    for (const Span& span : spans_) {
        const Run a = runs_[span.run];
        for (uint32_t i = a.begin; i < a.end; ++i)
            for (uint32_t j = span.itself ? i + 1 : span.from; j < span.to; ++j)
                if (Test(entries[i], entries[j], slot)) {
                    const uint32_t p = entries[i].box, q = entries[j].box;
                    if (span.solid)
                        solid_hits_.push_back(HitKey(p, q));
                    else
                        trigger_hits_.push_back(HitKey(std::max(p, q), std::min(p, q)));
                }
    }
    for (const Hit* h = hits; h != hits_end; ++h) (h->solid ? solid_hits_ : trigger_hits_).push_back(h->key);
    if (!std::is_sorted(trigger_hits_.begin(), trigger_hits_.end()))
        std::sort(trigger_hits_.begin(), trigger_hits_.end());
    if (!std::is_sorted(solid_hits_.begin(), solid_hits_.end()))
        std::sort(solid_hits_.begin(), solid_hits_.end());
    auto emit = [&](uint64_t key) {
        const uint32_t p = ~uint32_t(key >> 32), q = ~uint32_t(key);
        out.emplace_back(std::min(p, q), std::max(p, q));
    };
    size_t t = 0, s = 0;
    while (t < trigger_hits_.size() && s < solid_hits_.size())
        emit((trigger_hits_[t] >> 32) <= (solid_hits_[s] >> 32) ? trigger_hits_[t++] : solid_hits_[s++]);
    for (; t < trigger_hits_.size(); ++t) emit(trigger_hits_[t]);
    for (; s < solid_hits_.size(); ++s) emit(solid_hits_[s]);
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

    // The cells of each box, and the area they span; the layers present, and those they may touch.
    skip_.assign(n, 0);
    large_.clear();
    cells_.resize(n);
    size_t entries = 0;
    // The occupied area from the boxes' own sides: the cell of a side only grows with it.
    constexpr float kFar = std::numeric_limits<float>::infinity();
    float lo_x = kFar, lo_y = kFar, hi_x = -kFar, hi_y = -kFar;
    // The layers of the large boxes; those of the rest are gathered kind by kind.
    uint32_t large_layers = 0, large_touches = 0, large_trigger_layers = 0, large_trigger_touches = 0;
    kind_.resize(n);
    uint32_t kind_size[kKinds] = {}, kind_layers[kKinds] = {}, kind_touches[kKinds] = {};
    for (uint32_t i = 0; i < n; ++i) {
        const Box& box = boxes[i];
        const Aabb& b = box.bounds;
        kind_[i] = kNoKind;
        if (!Finite(b)) {
            skip_[i] = 1;
            continue;
        }
        const Cells c = CellsOf(b);
        cells_[i] = c;
        const int64_t covered = int64_t(c.x1 - c.x0 + 1) * int64_t(c.y1 - c.y0 + 1);
        if (covered > kMaxCellsPerBox) {
            skip_[i] = 2;
            large_.push_back(i);
            large_layers |= box.layer_bit;
            large_touches |= box.touches;
            if (box.trigger) {
                large_trigger_layers |= box.layer_bit;
                large_trigger_touches |= box.touches;
            }
            continue;
        }
        entries += size_t(covered);
        const uint32_t k = KindOf(box);
        kind_[i] = uint8_t(k);
        ++kind_size[k];
        kind_layers[k] |= box.layer_bit;
        kind_touches[k] |= box.touches;
        lo_x = std::min(lo_x, b.min.x);
        lo_y = std::min(lo_y, b.min.y);
        hi_x = std::max(hi_x, b.max.x);
        hi_y = std::max(hi_y, b.max.y);
    }
    // The layers present, and those they may touch.
    uint32_t layers = large_layers, touches = large_touches;
    uint32_t trigger_layers = large_trigger_layers, trigger_touches = large_trigger_touches;
    for (uint32_t k = 0; k < kKinds; ++k) {
        layers |= kind_layers[k];
        touches |= kind_touches[k];
        if (k < kFirstSolidKind) {
            trigger_layers |= kind_layers[k];
            trigger_touches |= kind_touches[k];
        }
    }
    const int32_t gx0 = CellOf(lo_x), gy0 = CellOf(lo_y), gx1 = CellOf(hi_x), gy1 = CellOf(hi_y);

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

    // Kinds that touch the same kinds present form one group: boxes on layers that all touch
    // each other are gone through together, as if there were no layers.
    auto kinds_touch = [&](uint32_t a, uint32_t b) {
        return (kind_touches[a] & kind_layers[b]) && (kind_touches[b] & kind_layers[a]);
    };
    // A kind that can touch none of the boxes present takes no part.
    uint32_t present[kKinds], count = 0;
    group_of_kind_[kNoKind] = kNoGroup;
    for (uint32_t k = 0; k < kKinds; ++k) {
        group_of_kind_[k] = kNoGroup;
        const bool may_touch = k < kFirstSolidKind
                                   ? (kind_touches[k] & layers) && (touches & kind_layers[k])
                                   : (kind_touches[k] & trigger_layers) && (trigger_touches & kind_layers[k]);
        if (kind_size[k] && may_touch) present[count++] = k;
    }
    uint64_t row[kKinds][2] = {};  // per present kind: which present kinds it touches
    for (uint32_t a = 0; a < count; ++a)
        for (uint32_t b = 0; b < count; ++b)
            if (kinds_touch(present[a], present[b])) row[a][b / 64] |= uint64_t(1) << (b % 64);
    uint32_t first_of[kKinds], groups = 0;
    trigger_groups_ = 0;
    for (uint32_t a = 0; a < count; ++a) {
        const bool trigger = present[a] < kFirstSolidKind;
        uint32_t g = 0;
        while (g < groups && !((present[first_of[g]] < kFirstSolidKind) == trigger &&
                               row[first_of[g]][0] == row[a][0] && row[first_of[g]][1] == row[a][1]))
            ++g;
        if (g == groups) {
            first_of[groups++] = a;
            trigger_groups_ += trigger;
        }
        group_of_kind_[present[a]] = uint8_t(g);
    }
    for (uint32_t g = 0; g < groups; ++g)
        for (uint32_t h = 0; h < groups; ++h)
            touch_[g][h] = kinds_touch(present[first_of[g]], present[first_of[h]]);

    // A group that can meet only a few boxes (of groups holding a few), and not itself, stays out
    // of the grid: each of its boxes is compared with those few directly.
    uint32_t group_size[kKinds] = {};
    for (uint32_t a = 0; a < count; ++a) group_size[group_of_kind_[present[a]]] += kind_size[present[a]];
    auto meets = [&](uint32_t g, uint32_t h) {  // pairs of two solid boxes are not wanted
        return touch_[g][h] && (g < trigger_groups_ || h < trigger_groups_);
    };
    bool direct[kKinds] = {}, any_direct = false;
    for (uint32_t g = 0; g < groups; ++g) {
        if (group_size[g] <= kFew) continue;
        uint32_t few = 0;
        bool only_few = true;
        for (uint32_t h = 0; h < groups && only_few; ++h)
            if (meets(g, h)) {
                only_few = h != g && group_size[h] <= kFew;
                few += group_size[h];
            }
        direct[g] = only_few && few <= kFew;
        any_direct |= direct[g];
    }

    // A hashed grid gives each cell its slot as it first meets it: every box's cells are met in
    // the boxes' order, those taking no part too, so that the cells keep their places (and the
    // pairs their order) whoever takes part.
    if (hashed_) {
        first_cell_.resize(n);
        slot_of_.resize(entries);
        uint32_t e = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (skip_[i]) continue;
            const Cells& c = cells_[i];
            first_cell_[i] = e;
            for (int32_t y = c.y0; y <= c.y1; ++y)
                for (int32_t x = c.x0; x <= c.x1; ++x) slot_of_[e++] = HashedSlotOf(x, y);
        }
    }
    auto for_each_slot = [&](uint32_t i, auto&& f) __attribute__((always_inline)) {
        const Cells& c = cells_[i];
        if (hashed_) {
            const uint32_t* slot = slot_of_.data() + first_cell_[i];
            const auto cells = uint32_t(c.x1 - c.x0 + 1) * uint32_t(c.y1 - c.y0 + 1);
            for (uint32_t k = 0; k < cells; ++k) f(slot[k]);
            return;
        }
        for (int32_t y = c.y0; y <= c.y1; ++y) {
            uint32_t slot = uint32_t(y - grid_y_) * grid_w_ + uint32_t(c.x0 - grid_x_);
            for (int32_t x = c.x0; x <= c.x1; ++x) f(slot++);
        }
    };

    auto entry = [&](uint32_t i) __attribute__((always_inline)) {
        const Box& b = boxes[i];
        return Entry{b.bounds, i, b.layer_bit, b.touches, group_of_kind_[kind_[i]]};
    };
    // A solid box matters only in the cells holding a trigger. Most cover up to two cells each way,
    // none holding one: those are asked all at once.
    auto may_meet_trigger = [&](uint32_t i, auto&& holds_trigger) -> bool {
        const Cells& c = cells_[i];
        const auto w = uint32_t(c.x1 - c.x0 + 1), h = uint32_t(c.y1 - c.y0 + 1);
        if (w > 2 || h > 2) return true;
        uint32_t s00, s10, s01, s11;
        if (hashed_) {
            const uint32_t* slot = slot_of_.data() + first_cell_[i];
            s00 = slot[0], s10 = slot[w - 1], s01 = slot[(h - 1) * w], s11 = slot[h * w - 1];
        } else {
            s00 = uint32_t(c.y0 - grid_y_) * grid_w_ + uint32_t(c.x0 - grid_x_);
            s10 = s00 + (w - 1), s01 = s00 + (h - 1) * grid_w_, s11 = s01 + (w - 1);
        }
        return holds_trigger(s00) + holds_trigger(s10) + holds_trigger(s01) + holds_trigger(s11) != 0;
    };

    if (trigger_groups_ == 1 && groups <= 2 && !any_direct) {
        // One group of triggers and at most one of solid boxes (one layer, or layers that all touch
        // alike): each cell threads its triggers and its solid boxes into two lists, each from the
        // last made, and gives its pairs in order as it goes through them: each trigger with the
        // triggers after it, then with the solid boxes, as far as the groups may touch.
        heads_.assign(2 * slots, kNone);  // per slot: its first trigger, its first solid box
        entries_.resize(entries);
        next_.resize(entries);
        uint32_t e = 0;
        auto thread = [&](uint32_t i, uint32_t & head) __attribute__((always_inline)) {
            entries_[e] = entry(i);
            next_[e] = head;
            head = e++;
        };
        // Among few triggers, most solid boxes share no cell with one: those are left out, after
        // the triggers are in. Else all go in at once.
        uint32_t triggers = 0, solid = 0;
        for (uint32_t a = 0; a < count; ++a)
            (present[a] < kFirstSolidKind ? triggers : solid) += kind_size[present[a]];
        if (solid > 2 * triggers) {
            for (uint32_t i = 0; i < n; ++i)
                if (group_of_kind_[kind_[i]] == 0)
                    for_each_slot(i, [&](uint32_t slot) { thread(i, heads_[2 * slot]); });
            auto holds_trigger = [&](uint32_t slot) { return heads_[2 * slot] != kNone; };
            for (uint32_t i = 0; i < n; ++i) {
                if (group_of_kind_[kind_[i]] != 1 || !may_meet_trigger(i, holds_trigger)) continue;
                for_each_slot(i, [&](uint32_t slot) {
                    if (holds_trigger(slot)) thread(i, heads_[2 * slot + 1]);
                });
            }
        } else {
            for (uint32_t i = 0; i < n; ++i)
                if (const uint8_t g = group_of_kind_[kind_[i]]; g != kNoGroup)
                    for_each_slot(i, [&](uint32_t slot) { thread(i, heads_[2 * slot + g]); });
        }
        const bool itself = touch_[0][0], solids = groups == 2 && touch_[0][1];
        const Entry* cell = entries_.data();
        const uint32_t* next = next_.data();
        for (size_t slot = 0; slot < slots; ++slot)
            for (uint32_t a = heads_[2 * slot]; a != kNone; a = next[a]) {
                if (itself)
                    for (uint32_t b = next[a]; b != kNone; b = next[b])
                        if (Test(cell[a], cell[b], slot)) out.emplace_back(cell[b].box, cell[a].box);
                if (solids)
                    for (uint32_t b = heads_[2 * slot + 1]; b != kNone; b = next[b])
                        if (Test(cell[a], cell[b], slot))
                            out.emplace_back(std::min(cell[a].box, cell[b].box),
                                             std::max(cell[a].box, cell[b].box));
            }
    } else {
        // Else each cell's entries lie together, group by group (a counting sort): the triggers in
        // each slot, then the solid boxes, only in the slots holding a trigger. The boxes go in
        // group by group, triggers first, and from the last within a group: the pairs of a cell
        // holding one group of triggers and one of solid boxes are then found in the order they
        // are given in.
        uint32_t fill[kKinds + 1] = {};
        for (uint32_t g = 0; g < groups; ++g) fill[g + 1] = fill[g] + group_size[g];
        uint32_t group_start[kKinds + 1];
        std::copy(fill, fill + groups + 1, group_start);
        by_group_.resize(fill[groups]);
        for (uint32_t i = n; i-- > 0;)
            if (const uint8_t g = group_of_kind_[kind_[i]]; g != kNoGroup) by_group_[fill[g]++] = i;

        start_.assign(slots + 1, 0);
        fill_.assign(slots, 0);  // for now, the solid boxes in each slot
        trigger_cells_.clear();
        for (uint32_t g = 0; g < trigger_groups_; ++g) {
            if (direct[g]) continue;
            for (uint32_t k = group_start[g]; k < group_start[g + 1]; ++k) {
                const uint32_t i = by_group_[k];
                for_each_slot(i, [&](uint32_t slot) {
                    ++start_[slot];
                    trigger_cells_.push_back({slot, i});
                });
            }
        }
        solid_cells_.clear();
        auto holds_trigger = [&](uint32_t slot) { return start_[slot] != 0; };
        for (uint32_t g = trigger_groups_; g < groups; ++g) {
            if (direct[g]) continue;
            for (uint32_t k = group_start[g]; k < group_start[g + 1]; ++k) {
                const uint32_t i = by_group_[k];
                if (!may_meet_trigger(i, holds_trigger)) continue;
                for_each_slot(i, [&](uint32_t slot) {
                    if (!holds_trigger(slot)) return;
                    ++fill_[slot];
                    solid_cells_.push_back({slot, i});
                });
            }
        }

        // The groups kept out: each box with the few it may meet, first with all of them at once.
        direct_hits_.clear();
        for (uint32_t g = 0; g < groups && any_direct; ++g) {
            if (!direct[g]) continue;
            partners_.clear();
            Aabb reach{{kFar, kFar}, {-kFar, -kFar}};
            for (uint32_t h = 0; h < groups; ++h) {
                if (!meets(g, h)) continue;
                for (uint32_t k = group_start[h]; k < group_start[h + 1]; ++k) {
                    const Aabb& b = boxes[by_group_[k]].bounds;
                    reach = {{std::min(reach.min.x, b.min.x), std::min(reach.min.y, b.min.y)},
                             {std::max(reach.max.x, b.max.x), std::max(reach.max.y, b.max.y)}};
                    partners_.push_back(by_group_[k]);
                }
            }
            for (uint32_t k = group_start[g]; k < group_start[g + 1]; ++k) {
                const uint32_t i = by_group_[k];
                const Box& a = boxes[i];
                if (!a.bounds.Overlaps(reach)) continue;
                for (uint32_t j : partners_) {
                    const Box& b = boxes[j];
                    if (!a.bounds.Overlaps(b.bounds) || !(a.touches & b.layer_bit) ||
                        !(b.touches & a.layer_bit))
                        continue;
                    // Given in the cell of their overlap's lower-left corner, as the grid would.
                    const int32_t cx = CellOf(std::max(a.bounds.min.x, b.bounds.min.x));
                    const int32_t cy = CellOf(std::max(a.bounds.min.y, b.bounds.min.y));
                    const uint32_t slot = SlotOf(cx, cy);
                    if (a.trigger && b.trigger)
                        direct_hits_.push_back({slot, false, HitKey(std::max(i, j), std::min(i, j))});
                    else
                        direct_hits_.push_back({slot, true, a.trigger ? HitKey(i, j) : HitKey(j, i)});
                }
            }
        }
        std::sort(direct_hits_.begin(), direct_hits_.end(),
                  [](const Hit& x, const Hit& y) { return x.slot < y.slot; });
        uint32_t total = 0;
        for (size_t slot = 0; slot < slots; ++slot) {
            const uint32_t cell_count = start_[slot] + fill_[slot];
            start_[slot] = total;
            total += cell_count;
        }
        start_[slots] = total;
        fill_.assign(start_.begin(), start_.end() - 1);
        entries_.resize(total);
        for (auto [slot, i] : trigger_cells_) entries_[fill_[slot]++] = entry(i);
        for (auto [slot, i] : solid_cells_) entries_[fill_[slot]++] = entry(i);
        const Hit* hit = direct_hits_.data();
        const Hit* const hits_end = hit + direct_hits_.size();
        for (size_t slot = 0; slot < slots; ++slot) {
            const Hit* from = hit;
            while (hit != hits_end && hit->slot == slot) ++hit;
            FindInSlot(slot, from, hit, out);
        }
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
