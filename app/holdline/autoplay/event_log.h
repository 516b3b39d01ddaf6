#pragma once
// What happened in a run, one row per event: a character unlocked or first bought, a zombie kind seen
// for the first time, the scenery changed, a boss level won, a figure fallen or back. The novelty
// test reads the gaps between the "new" events (unlocked, first seen, scenery changed).
//
//   EventLog log;
//   if (!log.Open("events.csv", error)) ...
//   each frame: log.Observe(world);
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/time/world.h"

namespace holdline::autoplay {

struct GameEvent {
    double time_s = 0;
    std::string event;   // "character unlocked", "character bought", "zombie kind first seen", ...
    std::string detail;  // the character, the kind, the scenery set, the chapter

    // An event that shows the player something not seen before.
    bool IsNew() const;
};

class EventLog {
  public:
    static constexpr const char* kHeader = "time_s,event,detail";
    static constexpr const char* kUnlocked = "character unlocked";
    static constexpr const char* kBought = "character bought";
    static constexpr const char* kFirstSeen = "zombie kind first seen";
    static constexpr const char* kScenery = "scenery changed";
    static constexpr const char* kBossWon = "boss won";
    static constexpr const char* kFallen = "figure fallen";
    static constexpr const char* kBack = "figure back";

    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Also writes every event to `path` as CSV; false with `error` set when it cannot be created.
    bool Open(const std::string& path, std::string& error);
    // Compares the game with the last look and records what changed. Call once a frame.
    void Observe(engine::World& world);
    bool Close();  // false when a write failed

    const std::vector<GameEvent>& events() const { return events_; }

    static std::string Row(const GameEvent& e);

  private:
    void Add(double time, const char* event, const std::string& detail);

    std::vector<GameEvent> events_;
    std::set<std::string> unlocked_, bought_, kinds_;
    std::map<std::string, bool> down_;  // character name: its figure is down
    int scenery_ = -1;
    bool boss_ = false;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace holdline::autoplay
