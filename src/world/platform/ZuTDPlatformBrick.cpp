/*
 * Draws a brick with colours set per vertex and a depth that can pulse to the beat. Create must
 * run first: it copies or builds the mesh, sizes both colour arrays to it and applies the resting
 * scale. The colour setters fill arrColor and hand it to ApplyColors, while the pulse drives
 * SetScaleZ from a tween on the brick's game object.
 */
#include "world/platform/ZuTDPlatformBrick.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

void ZuTDPlatformBrick::Configure(const nlohmann::json& params) {
    auto it = params.find("meshSize");
    if (it != params.end() && it->is_array() && it->size() == 3) {
        vec3MeshSize = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
}

void ZuTDPlatformBrick::Create() {
    engine::MeshFilter* filter = gameObject().GetComponent<engine::MeshFilter>();
    if (filter && filter->mesh)
        mesh = *filter->mesh;
    else
        mesh = engine::Mesh::Box(vec3MeshSize, glm::vec4(1.0f));
    if (filter)
        filter->mesh = &mesh;
    arrColor.assign(mesh.positions.size(), glm::vec4(1.0f));
    mesh.colors.assign(mesh.positions.size(), glm::vec4(1.0f));
    cachedTransform = &transform();
    cachedTransform->SetLocalScale(vec3Scale);
}

void ZuTDPlatformBrick::SetVertexColorFrontBackBottom(const glm::vec4& frontColor,
                                                      const glm::vec4& backColor,
                                                      const glm::vec4& btmColor) {
    for (size_t i = 0; i < arrColor.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        // Bottom is tested first, so a vertex at y = 0 takes the bottom colour whatever its z;
        // among the rest, z = 0 counts as front.
        if (p.y <= 0.0f)
            arrColor[i] = btmColor;
        else if (p.z > 0.0f)
            arrColor[i] = backColor;
        else
            arrColor[i] = frontColor;
    }
    ApplyColors();
}

void ZuTDPlatformBrick::SetVertexColor(const glm::vec4& color) {
    std::fill(arrColor.begin(), arrColor.end(), color);
    ApplyColors();
}

void ZuTDPlatformBrick::ApplyColors() {
    // Create gave both arrays the same size, so the copy stays in bounds; the version step marks
    // the change.
    std::copy(arrColor.begin(), arrColor.end(), mesh.colors.begin());
    ++mesh.version;
}

void ZuTDPlatformBrick::SetScaleZ(float sizeZ) {
    vec3Scale.z = sizeZ;
    transform().SetLocalScale(vec3Scale);
}

void ZuTDPlatformBrick::PlayBeatDetectFX(float addSizeMultiply) {
    engine::TweenManager& tweens = engine().tweens();
    // A pulse still shrinking must not keep writing the depth.
    tweens.CancelAll(&gameObject());
    // A multiplier of 1 jumps to 2 + 4 = 6, holds for 0.1, then falls over 0.5: at v = 0.5 the
    // depth is 4, and at 0 it is back to 2.
    SetScaleZ(TileSize + BeatDetectAddSize * addSizeMultiply);
    tweens
        .Value(&gameObject(), 1.0f, 0.0f, DisappearBeatDetectDuration,
               [this, addSizeMultiply](float v) {
                   SetScaleZ(TileSize + BeatDetectAddSize * addSizeMultiply * v);
               })
        .SetDelay(DisappearBeatDetectDelay);
}
