#pragma once
// A figure standing on the field for demo scenes without the characters: it puts itself on the field
// list the zombies walk to, as the character base does with the figures it places.
#include "engine/core/component.h"

namespace holdline::demo {

class DemoFigure : public engine::Component {
  public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace holdline::demo
