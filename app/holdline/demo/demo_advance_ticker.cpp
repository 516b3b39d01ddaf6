/*
 * Starts the scenery through one static flag, needing no reference to it.
 */
#include "app/holdline/demo/demo_advance_ticker.h"

#include "game/presentation/repeat_background.h"

namespace holdline::demo {

void DemoAdvanceTicker::Advance() {
    game::RepeatBackground::isMove = true;
}

}  // namespace holdline::demo
