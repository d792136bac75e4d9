/*
 * Fills a registry with a factory for each engine component listed, keyed by the name that the
 * template Register derives from the type itself.
 */
#include "engine/resources/EngineComponents.h"

#include "engine/core/FollowTarget.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkyRenderer.h"
#include "engine/render/WaterSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"

namespace engine {

// Meant to run once per registry: on a second call the names are already taken, so a debug build
// aborts at the first entry and a release build keeps the earlier factories. The results are
// dropped here, so in release a clash goes unnoticed.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider2D>();
    registry.Register<SkyRenderer>();
    registry.Register<WaterSurface>();
    registry.Register<TextLabel>();
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<Image>();
    registry.Register<Button>();
    registry.Register<GridLayout>();
    registry.Register<RectMask>();
    registry.Register<ScrollRect>();
    registry.Register<EventSystem>();
    registry.Register<CircleCollider2D>();
    registry.Register<CapsuleCollider2D>();
    registry.Register<Rigidbody2D>();
    // A class added to this list needs a default constructor, since its factory calls make_unique
    // without arguments.
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<LineRenderer>();
    registry.Register<ParticleSystem>();
    registry.Register<BlobShadow>();
    registry.Register<Camera>();
    registry.Register<PostEffect>();
    registry.Register<FollowTarget>();
}

}  // namespace engine
