// Any line.txt or damage.txt (the first byte picks which): a text that reads writes back to a text
// that reads to the same record, and checking it against a restored game never fails hard; never a
// crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "game/model/line_damage.h"
#include "game/model/line_order.h"

namespace {

void LineOrderFile(std::string_view text) {
    const auto order = game::ParseLineOrder(text);
    if (!order) return;
    const auto again = game::ParseLineOrder(game::LineOrderText(*order));
    if (!again || !(*again == *order)) std::abort();
    (void)game::LineOrderMismatch(*order, 6, {0, 1, 2, 3});
    (void)game::LineOrderMismatch(*order, order->points, {});
}

void LineDamageFile(std::string_view text) {
    const auto damage = game::ParseLineDamage(text);
    if (!damage) return;
    const auto again = game::ParseLineDamage(game::LineDamageText(*damage));
    if (!again || !(*again == *damage)) std::abort();
    const std::vector<std::pair<int32_t, int32_t>> restored{{0, 57}, {1, 3}, {4, 0}};
    (void)game::LineDamageMismatch(*damage, restored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        LineDamageFile(text);
    else
        LineOrderFile(text);
    return 0;
}
