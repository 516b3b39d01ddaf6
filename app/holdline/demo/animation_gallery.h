#pragma once
// The sprites demo: one cell per animation state of every table in content/animations/, in a grid
// that fills the view, each labelled with its table and state. States that do not loop start again
// after a short pause, so falling and rising keep showing. Two more cells show sorting order (three
// overlapping figures) and tinting.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace engine {
class Animator;
}

namespace holdline::demo {

class AnimationGallery : public engine::Component {
  public:
    int columns = 8;
    float pause = 1;  // seconds between replays of a state that does not loop

    void Fields(engine::FieldVisitor& v) override {
        v.Field("columns", columns);
        v.Field("pause", pause);
    }

    void Start() override;
    void Update() override;

    // Every table and state shown, "table/state", in grid order (for tests).
    const std::vector<std::string>& shown() const { return shown_; }

  private:
    struct Replay {
        engine::Ref<engine::Animator> animator;
        std::string state;
        float every = 0;  // seconds: the state's length plus the pause
        float elapsed = 0;
    };
    void AddCell(int index, const std::string& table, const std::string& state, bool loop, double length);
    void AddSortingCell(int index);
    void AddTintCell(int index);
    void AddLabels(int index, const std::string& first, const std::string& second);
    engine::Vec2 CellBottomCentre(int index) const;

    std::vector<std::string> shown_;
    std::vector<Replay> replays_;
    int rows_ = 1;
    float cell_w_ = 1, cell_h_ = 1;
    float px_per_unit_ = 72;
    float screen_w_ = 1280;
    engine::Vec2 view_min_;  // bottom-left of the view in world units
};

}  // namespace holdline::demo
