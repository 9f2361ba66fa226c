// The engine's own components, by the names data templates use for them.
#include <string>
#include <vector>

#include "engine/ComponentTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Animator.h"

namespace engine {

namespace {

// "states": {"<state>": <clip as Animator.h gives it>, ...}
bool CheckStates(const nlohmann::json& j, std::string& why) {
    if (!j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        try {
            (void)it.value().get<AnimationClip>();
        } catch (const std::exception& e) {
            why = "state '" + it.key() + "': " + e.what();
            return false;
        }
    }
    return true;
}

// "transitions": [{"trigger": "dark", "to": "Dark", "from": ""}, ...]
bool CheckTransitions(const nlohmann::json& j, std::string& why) {
    if (!j.is_array()) return false;
    for (const auto& t : j) {
        if (!t.is_object() || !t.contains("trigger") || !t.contains("to") || !t["trigger"].is_string() ||
            !t["to"].is_string() || (t.contains("from") && !t["from"].is_string())) {
            why = "each transition needs a text \"trigger\" and \"to\" (and may have a text \"from\")";
            return false;
        }
    }
    return true;
}

}  // namespace

void RegisterEngineComponentTypes() {
    ComponentTypes::RegisterBase<Renderer>("Renderer")
        .Property("sortingLayer", &Renderer::SetSortingLayerName)
        .Property("sortingOrder", &Renderer::SetSortingOrder);
    ComponentTypes::Register<SpriteRenderer>("SpriteRenderer")
        .Fields("Renderer")
        .Property("sprite", &SpriteRenderer::SetSprite)
        .Property("color", &SpriteRenderer::SetColor)
        .Property("flipX", &SpriteRenderer::SetFlipX)
        .Property("flipY", &SpriteRenderer::SetFlipY)
        .Property("size", &SpriteRenderer::SetSize);

    ComponentTypes::Register<LineRenderer>("LineRenderer")
        .Fields("Renderer")
        .Property("positions", &LineRenderer::SetPositions)
        .Property("useWorldSpace", &LineRenderer::SetUseWorldSpace)
        .Property("loop", &LineRenderer::SetLoop)
        .Property("startWidth", &LineRenderer::SetStartWidth)
        .Property("endWidth", &LineRenderer::SetEndWidth)
        .Property("startColor", &LineRenderer::SetStartColor)
        .Property("endColor", &LineRenderer::SetEndColor);

    ComponentTypes::RegisterBase<Collider>("Collider")
        .Property("offset", &Collider::SetOffset)
        .Property("isTrigger", &Collider::SetIsTrigger);
    ComponentTypes::Register<BoxCollider>("BoxCollider").Fields("Collider").Property("size", &BoxCollider::SetSize);
    ComponentTypes::Register<CircleCollider>("CircleCollider")
        .Fields("Collider")
        .Property("radius", &CircleCollider::SetRadius);
    ComponentTypes::Register<CapsuleCollider>("CapsuleCollider")
        .Fields("Collider")
        .Property("size", &CapsuleCollider::SetSize)
        .Property("direction", &CapsuleCollider::SetDirection);
    ComponentTypes::Register<EdgeCollider>("EdgeCollider")
        .Fields("Collider")
        .Property("points", &EdgeCollider::SetPoints);
    ComponentTypes::Register<PolygonCollider>("PolygonCollider")
        .Fields("Collider")
        .Property("paths", &PolygonCollider::SetPaths);
    ComponentTypes::Register<PhysicsBody>("PhysicsBody")
        .Property("bodyType", &PhysicsBody::SetBodyType)
        .Property("mass", &PhysicsBody::SetMass)
        .Property("linearDamping", &PhysicsBody::SetLinearDamping)
        .Property("angularDamping", &PhysicsBody::SetAngularDamping)
        .Property("constraints", &PhysicsBody::SetConstraints);

    ComponentTypes::Register<Animator>("Animator")
        .Custom("states", "an object of state names to clips", CheckStates,
                [](Animator& a, const nlohmann::json& j, const TemplateRefs&) {
                    for (auto it = j.begin(); it != j.end(); ++it)
                        a.AddState(it.key(), it.value().get<AnimationClip>());
                })
        .Custom("transitions", "an array of {\"trigger\", \"to\", \"from\"}", CheckTransitions,
                [](Animator& a, const nlohmann::json& j, const TemplateRefs&) {
                    for (const auto& t : j)
                        a.AddTransition(t["trigger"].get<std::string>(), t["to"].get<std::string>(),
                                        t.value("from", std::string{}));
                })
        .Property("defaultState", &Animator::SetDefaultState)
        .Property("updateMode", &Animator::SetUpdateMode)
        .Property("speed", &Animator::SetSpeed);

    ComponentTypes::Register<SkeletonAnimation>("SkeletonAnimation")
        .Field("skeletonDataName", &SkeletonAnimation::skeletonDataName)
        .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
        .Field("unscaledTime", &SkeletonAnimation::unscaledTime)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Custom("sortingLayer", FieldCodec<std::string>::Kind(), &FieldCodec<std::string>::Check,
                [](SkeletonAnimation& s, const nlohmann::json& j, const TemplateRefs&) {
                    s.renderer.sortingLayer = j.get<std::string>();
                })
        .Custom("sortingOrder", FieldCodec<int>::Kind(), &FieldCodec<int>::Check,
                [](SkeletonAnimation& s, const nlohmann::json& j, const TemplateRefs&) {
                    s.renderer.sortingOrder = j.get<int>();
                });
    ComponentTypes::Register<SkeletonGraphic>("SkeletonGraphic").Fields("SkeletonAnimation");
}

}  // namespace engine
