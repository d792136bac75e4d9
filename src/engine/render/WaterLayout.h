// WaterLayout: the sea's triangle list laid out for an indexed, flat-shaded draw. A GPU vertex
// is one corner of one triangle and names that triangle's other two corners, so the shader can
// lift the whole facet and work out its colour; only each triangle's last (provoking) vertex
// shows that colour. Every triangle gets a provoking vertex of its own, and its other two
// corners reuse any vertex at the same place, so there are about as many vertices as
// triangles instead of three times as many. Each triangle keeps its corners in the same
// cyclic order (so its winding and its colour's inputs stay the same); only which corner comes
// last may change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class WaterLayout {
  public:
    struct Vertex {
        uint16_t own;    // the mesh position this vertex stands at
        uint16_t next;   // the next corner of the triangle whose colour it carries
        uint16_t after;  // and the one after that
    };

    // From a triangle list over vertexCount positions; triangles naming a missing position
    // are left out.
    WaterLayout(const std::vector<uint16_t>& triangles, size_t vertexCount);

    const std::vector<Vertex>& vertices() const { return vertices_; }
    // Three per triangle, into vertices() (there may be more than 16 bits count); the third
    // carries the triangle's colour.
    const std::vector<uint32_t>& indices() const { return indices_; }

  private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
