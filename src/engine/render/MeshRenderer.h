// MeshFilter and MeshRenderer: which mesh an object shows and with which material. The mesh
// and the material are owned elsewhere (a pool, a resource) and outlive the renderer.
#pragma once

#include "engine/core/Component.h"

namespace engine {

struct Mesh;
class Material;

class MeshFilter : public Component {
  public:
    Mesh* mesh = nullptr;
};

class MeshRenderer : public Component {
  public:
    Material* sharedMaterial = nullptr;
    bool castShadows = false;
};

}  // namespace engine
