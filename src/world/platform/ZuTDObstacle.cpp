/*
 * Switches one wall block between solid and ghost through its collider, spike and vertex colours,
 * while the block's own object stays active. Create must run first: it gives block and spike their
 * own meshes, sizes the colour arrays and finds the collider and the spike child. Show and Hide
 * then fill arrColor and pass it through ApplyColors, which writes into the mesh in place. A block
 * without a collider or spike still works.
 */
#include "world/platform/ZuTDObstacle.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/MeshRenderer.h"

namespace {

const glm::vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kGrey(0.3f, 0.3f, 0.3f, 1.0f);
const glm::vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const glm::vec4 kGhost(1.0f, 1.0f, 1.0f, 0.1f);

// A four-sided pyramid with its base square at z = 0 and its tip at z = 0.5, flat shaded.
engine::Mesh BuildSpikeMesh() {
    // Each side has three vertices of its own so that its normal is not shared; with the four of
    // the base that makes 16 vertices and 18 indices.
    engine::Mesh m;
    const float h = 0.3f;
    const glm::vec3 tip(0.0f, 0.0f, 0.5f);
    const glm::vec3 base[4] = {{-h, -h, 0.0f}, {h, -h, 0.0f}, {h, h, 0.0f}, {-h, h, 0.0f}};
    for (int s = 0; s < 4; ++s) {
        const glm::vec3& a = base[s];
        // The remainder closes the ring: side 3 runs from corner 3 back to corner 0.
        const glm::vec3& b = base[(s + 1) % 4];
        // For side 0 this points towards -y and +z, away from the pyramid.
        const glm::vec3 n = glm::normalize(glm::cross(b - a, tip - a));
        const auto first = static_cast<uint16_t>(m.positions.size());
        for (const glm::vec3& p : {a, b, tip}) {
            m.positions.push_back(p);
            m.normals.push_back(n);
            m.uvs.push_back({0.0f, 0.0f});
        }
        // a, tip, b: clockwise seen from outside, the front-face order of the left-handed view.
        m.indices.insert(m.indices.end(), {first, static_cast<uint16_t>(first + 2),
                                           static_cast<uint16_t>(first + 1)});
    }
    // The base needs separate vertices too, as its normal faces -z.
    const auto first = static_cast<uint16_t>(m.positions.size());
    for (const glm::vec3& p : base) {
        m.positions.push_back(p);
        m.normals.push_back({0.0f, 0.0f, -1.0f});
        m.uvs.push_back({0.0f, 0.0f});
    }
    // Two triangles, corners 0 1 2 and 0 2 3, wound like the sides as seen from outside.
    m.indices.insert(m.indices.end(),
                     {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                      first, static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
    m.colors.assign(m.positions.size(), kWhite);
    return m;
}

}  // namespace

void ZuTDObstacle::Configure(const nlohmann::json& params) {
    auto it = params.find("meshSize");
    if (it != params.end() && it->is_array() && it->size() == 3) {
        vec3MeshSize = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    }
}

void ZuTDObstacle::Create() {
    engine::MeshFilter* filter = gameObject().GetComponent<engine::MeshFilter>();
    // Taking a copy means that recolouring this block leaves the filter's first mesh alone.
    if (filter && filter->mesh)
        mesh = *filter->mesh;
    else
        mesh = engine::Mesh::Box(vec3MeshSize, kGrey);
    if (filter)
        filter->mesh = &mesh;
    // Both arrays get the vertex count here; ApplyColors relies on that when it copies without a
    // size check.
    arrColor.assign(mesh.positions.size(), kGrey);
    mesh.colors.assign(mesh.positions.size(), kGrey);

    collider2D = gameObject().GetComponent<engine::Collider2D>();
    if (collider2D)
        collider2D->SetEnabled(false);

    spikeObj = gameObject().Find("Spike");
    if (spikeObj) {
        engine::MeshFilter* spikeFilter = spikeObj->GetComponent<engine::MeshFilter>();
        if (spikeFilter && spikeFilter->mesh)
            spikeMesh = *spikeFilter->mesh;
        else
            spikeMesh = BuildSpikeMesh();
        if (spikeFilter)
            spikeFilter->mesh = &spikeMesh;
        spikeMesh.colors.resize(spikeMesh.positions.size());
        for (size_t i = 0; i < spikeMesh.positions.size(); ++i) {
            const glm::vec3& p = spikeMesh.positions[i];
            // The tip is tested first. In the built mesh the base corners have z = 0, so x
            // decides: 0.3 turns black, -0.3 grey.
            if (p.z >= 0.5f)
                spikeMesh.colors[i] = kWhite;
            else if (p.x > 0.0f)
                spikeMesh.colors[i] = kBlack;
            else
                spikeMesh.colors[i] = kGrey;
        }
        ++spikeMesh.version;
        spikeObj->SetActive(false);
    } else {
        engine().log().Warning("ZuTDObstacle \"{}\": no child \"Spike\"", gameObject().Path());
    }
}

void ZuTDObstacle::Show(bool withSpike) {
    isShown = true;
    if (collider2D)
        collider2D->SetEnabled(true);
    SetOpaqueColors();
    if (withSpike && spikeObj)
        spikeObj->SetActive(true);
}

void ZuTDObstacle::Hide() {
    isShown = false;
    if (collider2D)
        collider2D->SetEnabled(false);
    std::fill(arrColor.begin(), arrColor.end(), kGhost);
    ApplyColors();
    if (spikeObj)
        spikeObj->SetActive(false);
}

void ZuTDObstacle::SetScale(const glm::vec3& vec3Scale) {
    transform().SetLocalScale(vec3Scale);
}

// Reads the spike's own flag, so the answer is the same while the whole wall is inactive.
bool ZuTDObstacle::HasSpike() const {
    return spikeObj && spikeObj->activeSelf();
}

void ZuTDObstacle::SetOpaqueColors() {
    for (size_t i = 0; i < arrColor.size(); ++i)
        arrColor[i] = mesh.positions[i].z > 0.0f ? kBlack : kGrey;
    ApplyColors();
}

void ZuTDObstacle::ApplyColors() {
    // The mesh keeps its address, so the raised version is what marks the new colours.
    std::copy(arrColor.begin(), arrColor.end(), mesh.colors.begin());
    ++mesh.version;
}
