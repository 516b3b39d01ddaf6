/*
 * Writes the state of play to a CSV file as game time passes. Open starts the file, Sample adds
 * rows as whole seconds are reached, and Close reports whether the writes succeeded. A failed
 * write does not stop sampling; it is remembered in failed_ until Close.
 */
#include "app/holdline/autoplay/timeline.h"

#include <cerrno>
#include <cstring>

namespace holdline::autoplay {

Timeline::~Timeline() {
    Close();
}

bool Timeline::Open(const std::string& path, std::string& error) {
    Close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the timeline \"" + path + "\": " + std::strerror(errno);
        return false;
    }
    failed_ = std::fprintf(file_, "%s\n", kHeader) < 0;
    next_second_ = 0;
    return true;
}

namespace {
// Four significant digits: 123456 becomes 1.235e+05.
std::string Real(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}
}  // namespace

// The order of the values must match kHeader, which names the columns.
std::string Timeline::Row(const GameReadout& r, long second) {
    char damage[32];
    std::snprintf(damage, sizeof damage, "%.2f", r.damage_total);
    return std::to_string(second) + "," + r.gems + "," + damage + "," + std::to_string(r.level) + "," +
           std::to_string(r.chapter) + "," + std::to_string(r.characters_bought) + "," +
           std::to_string(r.figures_alive) + "," + std::to_string(r.zombies_in_play) + "," +
           std::to_string(r.live_objects) + "," + Real(r.cheapest_price) + "," + Real(r.kill_gems) + "," +
           Real(r.line_health) + "," + (r.boss_level ? "1" : "0") + "," +
           std::to_string(r.bosses_in_play);
}

// next_second_ is the first second without a row. If it is 2 and time jumps from 1.9 to 3.1, rows
// 2 and 3 are written and it becomes 4.
void Timeline::Sample(engine::World& world) {
    if (!file_) return;
    const double now = world.scheduler().time();
    if (now < static_cast<double>(next_second_)) return;
    const GameReadout r = ReadGame(world);
    // A frame longer than a second (never at the game's frame rates) repeats its reading.
    while (static_cast<double>(next_second_) <= now) {
        if (std::fprintf(file_, "%s\n", Row(r, next_second_).c_str()) < 0) failed_ = true;
        ++next_second_;
    }
}

bool Timeline::Close() {
    if (!file_) return !failed_;
    // Closing flushes buffered rows, so a full disk may show only here.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace holdline::autoplay
