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
constexpr float kFar = std::numeric_limits<float>::infinity();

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

// --- what the phases below share ---

template <class F>
[[gnu::always_inline]] inline void PairGrid::ForEachSlot(uint32_t i, F&& f) const {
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
}

template <class F>
bool PairGrid::MayMeetTrigger(uint32_t i, F&& holds_trigger) const {
    // A solid box matters only in the cells holding a trigger. Most cover up to two cells each way,
    // none holding one: those are asked all at once.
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
}

[[gnu::always_inline]] inline PairGrid::Entry PairGrid::EntryOf(const std::vector<Box>& boxes, uint32_t i) const {
    const Box& b = boxes[i];
    return Entry{b.bounds, i, b.layer_bit, b.touches, group_of_kind_[kind_[i]]};
}

bool PairGrid::Meets(uint32_t g, uint32_t h) const {
    return touch_[g][h] && (g < trigger_groups_ || h < trigger_groups_);  // two solid boxes: not wanted
}

// --- one cell ---

void PairGrid::FindInSlot(size_t slot, const Hit* hits, const Hit* hits_end,
                          std::vector<std::pair<uint32_t, uint32_t>>& out) {
    const uint32_t begin = start_[slot], end = start_[slot + 1];
    const bool direct = hits != hits_end;
    if (end - begin < 2 && !direct) return;  // a lone trigger
    SplitIntoRuns(begin, end);
    const SpanPlan plan = PlanSpans();
    if (spans_.empty() && !direct) return;
    if (plan.trigger_runs == 1 && plan.solid_spans <= 1 && plan.one_group && !direct)
        FindInOrder(slot, out);
    else
        FindAndSort(slot, hits, hits_end, out);
}

void PairGrid::SplitIntoRuns(uint32_t begin, uint32_t end) {
    const Entry* entries = entries_.data();
    runs_.clear();
    for (uint32_t e = begin; e < end;) {
        const uint32_t g = entries[e].group;
        uint32_t f = e + 1;
        while (f < end && entries[f].group == g) ++f;
        runs_.push_back({g, e, f});
        e = f;
    }
}

PairGrid::SpanPlan PairGrid::PlanSpans() {
    // Each group of triggers with itself and with every later group it may touch; neighbouring
    // groups it may touch, of triggers or of solid boxes, are gone through as one span.
    const size_t runs = runs_.size();
    spans_.clear();
    SpanPlan plan;
    for (size_t ra = 0; ra < runs && runs_[ra].group < trigger_groups_; ++ra, ++plan.trigger_runs) {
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
    for (const Span& span : spans_) {
        plan.solid_spans += span.solid;
        plan.one_group &= span.one_group;
    }
    return plan;
}

void PairGrid::FindInOrder(size_t slot, std::vector<std::pair<uint32_t, uint32_t>>& out) const {
    // One group of triggers, met by at most one group of solid boxes: each trigger, from the last,
    // with the triggers after it in the cell (made before it), then with the solid boxes, from the
    // last: the pairs come in order.
    const Entry* entries = entries_.data();
    const Run a = runs_[0];
    for (uint32_t i = a.begin; i < a.end; ++i)
        for (const Span& span : spans_)
            for (uint32_t j = span.itself ? i + 1 : span.from; j < span.to; ++j)
                if (Test(entries[i], entries[j], slot))
                    out.emplace_back(std::min(entries[i].box, entries[j].box),
                                     std::max(entries[i].box, entries[j].box));
}

void PairGrid::FindAndSort(size_t slot, const Hit* hits, const Hit* hits_end,
                           std::vector<std::pair<uint32_t, uint32_t>>& out) {
    // The pairs are sorted into order: by trigger from the last, with the triggers before it and
    // then the solid boxes, each from the last.
    const Entry* entries = entries_.data();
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
    MergeHits(out);
}

void PairGrid::MergeHits(std::vector<std::pair<uint32_t, uint32_t>>& out) const {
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

// --- all boxes ---

void PairGrid::FindPairs(const std::vector<Box>& boxes, std::vector<std::pair<uint32_t, uint32_t>>& out) {
    out.clear();
    if (boxes.size() < 2) return;
    ChooseCellSize(boxes);
    Survey survey;
    SurveyBoxes(boxes, survey);
    const size_t slots = LayOutSlots(survey);
    Groups groups;
    FormGroups(survey, groups);
    KeepCrowdsOut(groups);
    if (hashed_) GiveHashedSlots(static_cast<uint32_t>(boxes.size()), survey.entries);
    if (trigger_groups_ == 1 && groups.count <= 2 && !groups.any_direct)
        FindThreaded(boxes, groups, slots, survey.entries, out);
    else
        FindByGroup(boxes, groups, slots, out);
    FindWithLarge(boxes, out);
}

void PairGrid::ChooseCellSize(const std::vector<Box>& boxes) {
    // The cell side, from the median side of a sample of the boxes.
    const size_t n = boxes.size();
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
}

void PairGrid::SurveyBoxes(const std::vector<Box>& boxes, Survey& s) {
    // The cells of each box, and the area they span; the layers present, and those they may touch.
    const auto n = static_cast<uint32_t>(boxes.size());
    skip_.assign(n, 0);
    large_.clear();
    cells_.resize(n);
    kind_.resize(n);
    // The occupied area from the boxes' own sides: the cell of a side only grows with it.
    float lo_x = kFar, lo_y = kFar, hi_x = -kFar, hi_y = -kFar;
    // The layers of the large boxes; those of the rest are gathered kind by kind.
    uint32_t large_layers = 0, large_touches = 0, large_trigger_layers = 0, large_trigger_touches = 0;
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
        s.entries += size_t(covered);
        const uint32_t k = KindOf(box);
        kind_[i] = uint8_t(k);
        ++s.kind_size[k];
        s.kind_layers[k] |= box.layer_bit;
        s.kind_touches[k] |= box.touches;
        lo_x = std::min(lo_x, b.min.x);
        lo_y = std::min(lo_y, b.min.y);
        hi_x = std::max(hi_x, b.max.x);
        hi_y = std::max(hi_y, b.max.y);
    }
    s.layers = large_layers, s.touches = large_touches;
    s.trigger_layers = large_trigger_layers, s.trigger_touches = large_trigger_touches;
    for (uint32_t k = 0; k < kKinds; ++k) {
        s.layers |= s.kind_layers[k];
        s.touches |= s.kind_touches[k];
        if (k < kFirstSolidKind) {
            s.trigger_layers |= s.kind_layers[k];
            s.trigger_touches |= s.kind_touches[k];
        }
    }
    s.area = {CellOf(lo_x), CellOf(lo_y), CellOf(hi_x), CellOf(hi_y)};
}

size_t PairGrid::LayOutSlots(const Survey& s) {
    // A plain array over the occupied cells, unless that area is large next to what fills it.
    if (s.entries == 0) return 0;
    const Cells& a = s.area;
    const int64_t area = int64_t(a.x1 - a.x0 + 1) * int64_t(a.y1 - a.y0 + 1);
    hashed_ = area > std::max<int64_t>(1024, 4 * int64_t(s.entries));
    if (hashed_) {
        const size_t slots = std::bit_ceil(std::max<size_t>(16, s.entries * 2));
        keys_.resize(slots);
        occupied_.assign(slots, 0);
        return slots;
    }
    grid_x_ = a.x0;
    grid_y_ = a.y0;
    grid_w_ = uint32_t(a.x1 - a.x0 + 1);
    return size_t(area);
}

void PairGrid::FormGroups(const Survey& s, Groups& g) {
    // Kinds that touch the same kinds present form one group: boxes on layers that all touch
    // each other are gone through together, as if there were no layers. A kind that can touch
    // none of the boxes present takes no part.
    group_of_kind_[kNoKind] = kNoGroup;
    for (uint32_t k = 0; k < kKinds; ++k) {
        group_of_kind_[k] = kNoGroup;
        const bool may_touch =
            k < kFirstSolidKind ? (s.kind_touches[k] & s.layers) && (s.touches & s.kind_layers[k])
                                : (s.kind_touches[k] & s.trigger_layers) && (s.trigger_touches & s.kind_layers[k]);
        if (s.kind_size[k] && may_touch) g.present[g.kinds++] = k;
    }
    uint64_t row[kKinds][2] = {};  // per present kind: which present kinds it touches
    for (uint32_t a = 0; a < g.kinds; ++a)
        for (uint32_t b = 0; b < g.kinds; ++b)
            if (s.KindsTouch(g.present[a], g.present[b])) row[a][b / 64] |= uint64_t(1) << (b % 64);
    uint32_t first_of[kKinds];
    trigger_groups_ = 0;
    for (uint32_t a = 0; a < g.kinds; ++a) {
        const bool trigger = g.present[a] < kFirstSolidKind;
        uint32_t k = 0;
        while (k < g.count && !((g.present[first_of[k]] < kFirstSolidKind) == trigger &&
                                row[first_of[k]][0] == row[a][0] && row[first_of[k]][1] == row[a][1]))
            ++k;
        if (k == g.count) {
            first_of[g.count++] = a;
            trigger_groups_ += trigger;
        }
        group_of_kind_[g.present[a]] = uint8_t(k);
    }
    for (uint32_t a = 0; a < g.count; ++a)
        for (uint32_t b = 0; b < g.count; ++b)
            touch_[a][b] = s.KindsTouch(g.present[first_of[a]], g.present[first_of[b]]);
    for (uint32_t a = 0; a < g.kinds; ++a) g.size[group_of_kind_[g.present[a]]] += s.kind_size[g.present[a]];
    for (uint32_t a = 0; a < g.kinds; ++a)
        (g.present[a] < kFirstSolidKind ? g.triggers : g.solids) += s.kind_size[g.present[a]];
}

void PairGrid::KeepCrowdsOut(Groups& g) const {
    // A group that can meet only a few boxes (of groups holding a few), and not itself, stays out
    // of the grid: each of its boxes is compared with those few directly.
    for (uint32_t a = 0; a < g.count; ++a) {
        if (g.size[a] <= kFew) continue;
        uint32_t few = 0;
        bool only_few = true;
        for (uint32_t b = 0; b < g.count && only_few; ++b)
            if (Meets(a, b)) {
                only_few = b != a && g.size[b] <= kFew;
                few += g.size[b];
            }
        g.direct[a] = only_few && few <= kFew;
        g.any_direct |= g.direct[a];
    }
}

void PairGrid::GiveHashedSlots(uint32_t n, size_t entries) {
    // A hashed grid gives each cell its slot as it first meets it: every box's cells are met in
    // the boxes' order, those taking no part too, so that the cells keep their places (and the
    // pairs their order) whoever takes part.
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

void PairGrid::FindThreaded(const std::vector<Box>& boxes, const Groups& g, size_t slots, size_t entries,
                            std::vector<std::pair<uint32_t, uint32_t>>& out) {
    // One group of triggers and at most one of solid boxes (one layer, or layers that all touch
    // alike): each cell threads its triggers and its solid boxes into two lists, each from the
    // last made, and gives its pairs in order as it goes through them: each trigger with the
    // triggers after it, then with the solid boxes, as far as the groups may touch.
    const auto n = static_cast<uint32_t>(boxes.size());
    heads_.assign(2 * slots, kNone);  // per slot: its first trigger, its first solid box
    entries_.resize(entries);
    next_.resize(entries);
    uint32_t e = 0;
    auto thread = [&](uint32_t i, uint32_t & head) __attribute__((always_inline)) {
        entries_[e] = EntryOf(boxes, i);
        next_[e] = head;
        head = e++;
    };
    // Among few triggers, most solid boxes share no cell with one: those are left out, after the
    // triggers are in. Else all go in at once.
    if (g.solids > 2 * g.triggers) {
        for (uint32_t i = 0; i < n; ++i)
            if (group_of_kind_[kind_[i]] == 0) ForEachSlot(i, [&](uint32_t slot) { thread(i, heads_[2 * slot]); });
        auto holds_trigger = [&](uint32_t slot) { return heads_[2 * slot] != kNone; };
        for (uint32_t i = 0; i < n; ++i) {
            if (group_of_kind_[kind_[i]] != 1 || !MayMeetTrigger(i, holds_trigger)) continue;
            ForEachSlot(i, [&](uint32_t slot) {
                if (holds_trigger(slot)) thread(i, heads_[2 * slot + 1]);
            });
        }
    } else {
        for (uint32_t i = 0; i < n; ++i)
            if (const uint8_t k = group_of_kind_[kind_[i]]; k != kNoGroup)
                ForEachSlot(i, [&](uint32_t slot) { thread(i, heads_[2 * slot + k]); });
    }
    const bool itself = touch_[0][0], solids = g.count == 2 && touch_[0][1];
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
                        out.emplace_back(std::min(cell[a].box, cell[b].box), std::max(cell[a].box, cell[b].box));
        }
}

void PairGrid::FindByGroup(const std::vector<Box>& boxes, Groups& g, size_t slots,
                           std::vector<std::pair<uint32_t, uint32_t>>& out) {
    // Each cell's entries lie together, group by group (a counting sort): the triggers in each
    // slot, then the solid boxes, only in the slots holding a trigger. The boxes go in group by
    // group, triggers first, and from the last within a group: the pairs of a cell holding one
    // group of triggers and one of solid boxes are then found in the order they are given in.
    SortByGroup(static_cast<uint32_t>(boxes.size()), g);
    CountCells(g, slots);
    FindCrowdsDirectly(boxes, g);
    PlaceEntries(boxes, slots);
    const Hit* hit = direct_hits_.data();
    const Hit* const hits_end = hit + direct_hits_.size();
    for (size_t slot = 0; slot < slots; ++slot) {
        const Hit* from = hit;
        while (hit != hits_end && hit->slot == slot) ++hit;
        FindInSlot(slot, from, hit, out);
    }
}

void PairGrid::SortByGroup(uint32_t n, Groups& g) {
    uint32_t fill[kKinds + 1] = {};
    for (uint32_t a = 0; a < g.count; ++a) fill[a + 1] = fill[a] + g.size[a];
    std::copy(fill, fill + g.count + 1, g.start);
    by_group_.resize(fill[g.count]);
    for (uint32_t i = n; i-- > 0;)
        if (const uint8_t k = group_of_kind_[kind_[i]]; k != kNoGroup) by_group_[fill[k]++] = i;
}

void PairGrid::CountCells(const Groups& g, size_t slots) {
    // The cells of the triggers, then of the solid boxes in the cells that hold a trigger.
    start_.assign(slots + 1, 0);
    fill_.assign(slots, 0);  // for now, the solid boxes in each slot
    trigger_cells_.clear();
    for (uint32_t a = 0; a < trigger_groups_; ++a) {
        if (g.direct[a]) continue;
        for (uint32_t k = g.start[a]; k < g.start[a + 1]; ++k) {
            const uint32_t i = by_group_[k];
            ForEachSlot(i, [&](uint32_t slot) {
                ++start_[slot];
                trigger_cells_.push_back({slot, i});
            });
        }
    }
    solid_cells_.clear();
    auto holds_trigger = [&](uint32_t slot) { return start_[slot] != 0; };
    for (uint32_t a = trigger_groups_; a < g.count; ++a) {
        if (g.direct[a]) continue;
        for (uint32_t k = g.start[a]; k < g.start[a + 1]; ++k) {
            const uint32_t i = by_group_[k];
            if (!MayMeetTrigger(i, holds_trigger)) continue;
            ForEachSlot(i, [&](uint32_t slot) {
                if (!holds_trigger(slot)) return;
                ++fill_[slot];
                solid_cells_.push_back({slot, i});
            });
        }
    }
}

void PairGrid::FindCrowdsDirectly(const std::vector<Box>& boxes, const Groups& g) {
    // The groups kept out: each box with the few it may meet, first with all of them at once.
    direct_hits_.clear();
    for (uint32_t a = 0; a < g.count && g.any_direct; ++a) {
        if (!g.direct[a]) continue;
        partners_.clear();
        Aabb reach{{kFar, kFar}, {-kFar, -kFar}};
        for (uint32_t h = 0; h < g.count; ++h) {
            if (!Meets(a, h)) continue;
            for (uint32_t k = g.start[h]; k < g.start[h + 1]; ++k) {
                const Aabb& b = boxes[by_group_[k]].bounds;
                reach = {{std::min(reach.min.x, b.min.x), std::min(reach.min.y, b.min.y)},
                         {std::max(reach.max.x, b.max.x), std::max(reach.max.y, b.max.y)}};
                partners_.push_back(by_group_[k]);
            }
        }
        for (uint32_t k = g.start[a]; k < g.start[a + 1]; ++k) {
            const uint32_t i = by_group_[k];
            const Box& p = boxes[i];
            if (!p.bounds.Overlaps(reach)) continue;
            for (uint32_t j : partners_) {
                const Box& q = boxes[j];
                if (!p.bounds.Overlaps(q.bounds) || !(p.touches & q.layer_bit) || !(q.touches & p.layer_bit))
                    continue;
                // Given in the cell of their overlap's lower-left corner, as the grid would.
                const int32_t cx = CellOf(std::max(p.bounds.min.x, q.bounds.min.x));
                const int32_t cy = CellOf(std::max(p.bounds.min.y, q.bounds.min.y));
                const uint32_t slot = SlotOf(cx, cy);
                if (p.trigger && q.trigger)
                    direct_hits_.push_back({slot, false, HitKey(std::max(i, j), std::min(i, j))});
                else
                    direct_hits_.push_back({slot, true, p.trigger ? HitKey(i, j) : HitKey(j, i)});
            }
        }
    }
    std::sort(direct_hits_.begin(), direct_hits_.end(), [](const Hit& x, const Hit& y) { return x.slot < y.slot; });
}

void PairGrid::PlaceEntries(const std::vector<Box>& boxes, size_t slots) {
    // Each slot's entries begin where the previous slot's end: its triggers, then its solid boxes.
    uint32_t total = 0;
    for (size_t slot = 0; slot < slots; ++slot) {
        const uint32_t cell_count = start_[slot] + fill_[slot];
        start_[slot] = total;
        total += cell_count;
    }
    start_[slots] = total;
    fill_.assign(start_.begin(), start_.end() - 1);
    entries_.resize(total);
    for (auto [slot, i] : trigger_cells_) entries_[fill_[slot]++] = EntryOf(boxes, i);
    for (auto [slot, i] : solid_cells_) entries_[fill_[slot]++] = EntryOf(boxes, i);
}

void PairGrid::FindWithLarge(const std::vector<Box>& boxes, std::vector<std::pair<uint32_t, uint32_t>>& out) const {
    // The large boxes, compared with every box.
    const auto n = static_cast<uint32_t>(boxes.size());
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
