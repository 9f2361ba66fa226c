#pragma once
// A mesh as plain data: vertex positions, triangle indices (three per
// triangle, into `vertices`), one normal and one texture coordinate per
// vertex. No drawing state lives here; a renderer reads the record as is.
//
// Builders clear a mesh, then give it its vertices, triangles, normals and
// texture coordinates in that order, so the index and per-vertex lists
// always describe the vertices that are there.
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;

    void Clear() {
        vertices.clear();
        triangles.clear();
        normals.clear();
        uv.clear();
    }
};

}  // namespace engine
