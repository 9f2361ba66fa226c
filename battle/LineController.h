#pragma once
// A line drawn through draggable dots: each frame, after every update has
// moved the dots, the line renderer's points follow them. Points sit 5
// units deeper than their dots so the dots stay in front of the line.
#include <vector>

#include "battle/DotController.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/LineRenderer.h"

class LineController : public engine::Component {
public:
    static constexpr float kDepthBehindDots = 5;

    engine::Ref<engine::LineRenderer> lr;  // its own object's when not set
    std::vector<engine::Ref<DotController>> dots;

    // The dot joins the end of the line: its line and index are set and
    // the renderer gets one more point.
    void AddDot(DotController* dot);
    // The renderer's first point (the origin when it has none).
    engine::Vec3 GetFirstPoint() const;
    // A copy of the renderer's points.
    std::vector<engine::Vec3> GetPositions() const;
    float GetWidth() const;
    // The dots before `index` and after it, as two new lists; the dot at
    // `index` leaves this line's list. An index out of range splits
    // nothing and logs an error.
    void SplitPointsAtIndex(int index, std::vector<engine::Ref<DotController>>& before,
                            std::vector<engine::Ref<DotController>>& after);
    void SetColor(engine::Color colour);
    void ToggleLoop();
    bool isLooped() const;

    void OnCreate() override;
    void LateTick() override;

private:
    engine::LineRenderer* Renderer() const;
};
