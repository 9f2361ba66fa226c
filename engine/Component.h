#pragma once
// Base of all behaviour. The engine calls, in this order of a component's life:
//   OnCreate      once, when its object is first active in the hierarchy
//                 (inside AddComponent, SetActive or a scene/template build);
//   OnShow        on every enable / activation (also right after OnCreate);
//   OnFirstFrame  once, at the next frame's start after the first OnShow,
//                 never inside the call that created or enabled it;
//   PhysicsTick   each fixed step (0.02 s of scaled time; none at scale 0);
//   Tick, LateTick every frame while active and enabled (also at scale 0);
//   OnHide        on every disable / deactivation, and before destruction;
//   OnRemove      at destruction, for components that ran OnCreate.
// Destruction is deferred: `Destroy` marks the component dead at once (every
// Ref to it then tests as null, no callback, sequence or tween reaches it),
// and OnHide/OnRemove run at the end of the frame.
//
// A component created inside a callback gets its own callbacks from the next
// opportunity: it is not ticked in the frame it was made. A pass of Tick,
// LateTick or PhysicsTick calls the components that were active and enabled
// when it began: one switched off or destroyed during the pass is not called
// afterwards, one switched on during it is called from the next pass. A type
// that does not override one of these callbacks is never walked for it.
#include <coroutine>
#include <cstdint>
#include <string>
#include <type_traits>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {

class Collider;          // physics layer
struct PointerEvent;     // UI event system

// The per-frame callbacks a component type may have; the world's phase lists
// hold only components whose type overrides that callback.
enum class ComponentPhase : uint8_t { Tick = 0, LateTick = 1, PhysicsTick = 2 };
inline constexpr uint8_t PhaseBit(ComponentPhase p) { return static_cast<uint8_t>(1u << static_cast<unsigned>(p)); }
inline constexpr uint8_t kAllPhases = 0x7;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy() && IsAlive(); }
    // Full type name ("AFramework.Utility" style) of the dynamic type.
    std::string TypeName() const;

    template <class T>
    T* GetComponent() const { return owner_->GetComponent<T>(); }

    // Timed sequences owned by this component. Starting runs the body at once
    // up to its first wait. A sequence started on an inactive object is not
    // run (a warning is logged) and an empty handle is returned.
    SequenceHandle StartSequence(Sequence sequence);
    SequenceHandle StartSequence(std::string name, Sequence sequence);
    void StopSequence(std::string_view name);  // every instance of that name
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    int RunningSequences(std::string_view name = {}) const;

    // Lifecycle callbacks (see the header comment for when each runs).
    virtual void OnCreate() {}
    virtual void OnShow() {}
    virtual void OnFirstFrame() {}
    virtual void Tick() {}
    virtual void LateTick() {}
    virtual void PhysicsTick() {}
    virtual void OnHide() {}
    virtual void OnRemove() {}
    // Hooks that the physics, input, UI and drawing layers call.
    virtual void OnContactBegin(Collider&) {}
    virtual void OnContactStay(Collider&) {}
    virtual void OnContactEnd(Collider&) {}
    virtual void OnPressed() {}
    virtual void OnPointerPress(const PointerEvent&) {}
    virtual void OnPointerRelease(const PointerEvent&) {}
    virtual void OnPointerTap(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDragMove(const PointerEvent&) {}
    virtual void OnDragEnd(const PointerEvent&) {}
    virtual void OnVisible() {}
    virtual void OnInvisible() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}

    bool created() const { return created_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool shown_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    uint8_t phases_ = kAllPhases;  // the per-frame callbacks its type has
    uint8_t inPhases_ = 0;         // the phase lists it is in now
    size_t worldIndex_ = 0;  // place in the world's creation-order list
    uint64_t serial_ = 0;    // creation order, never reused
    uint32_t phaseSlot_[3] = {0, 0, 0};
};

// Which of Tick, LateTick and PhysicsTick the type T overrides. A callback
// that cannot be named from here (declared private) counts as overridden.
template <class T>
struct ComponentPhases {
    template <class U>
    static constexpr bool Inherited(void (U::*)()) {
        return std::is_same_v<U, Component>;
    }
    static constexpr uint8_t Value() {
        uint8_t m = 0;
        if constexpr (requires { requires Inherited(&T::Tick); }) {
        } else {
            m |= PhaseBit(ComponentPhase::Tick);
        }
        if constexpr (requires { requires Inherited(&T::LateTick); }) {
        } else {
            m |= PhaseBit(ComponentPhase::LateTick);
        }
        if constexpr (requires { requires Inherited(&T::PhysicsTick); }) {
        } else {
            m |= PhaseBit(ComponentPhase::PhysicsTick);
        }
        return m;
    }
};

}  // namespace engine
