#pragma once
// The visible part of a partly filled image, in the unit square of the
// image (s to the right, t up, 0..1). Backends map the points onto the
// image's quad and texture and paint the fan of triangles from the first
// point (every polygon here is star-shaped around it).
//
// Fill methods and origins:
//   Horizontal  origin 0 fills from the left, 1 from the right
//   Vertical    origin 0 from the bottom, 1 from the top
//   Radial90    around a corner: 0 bottom left, 1 top left, 2 top right, 3 bottom right
//   Radial180   around an edge's middle: 0 bottom, 1 left, 2 top, 3 right
//   Radial360   around the centre, starting at: 0 bottom, 1 right, 2 top, 3 left
// Radial fills sweep amount x 90/180/360 degrees, clockwise or not; a
// Radial180 or Radial90 starts at the edge one quarter (or eighth) turn
// back from the direction into the image, so the sweep covers the image.
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

// Empty when nothing shows (amount 0); the whole square (4 corners) when the
// method is None or the amount is 1.
std::vector<Vec2> FillPolygon(const DrawFill& fill);

}  // namespace engine
