/*
 * Switches a component on and off and forwards its sequence calls to the engine's scheduler,
 * reached through owner and world. The sequence methods need a component that already has an
 * owner.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/SequenceScheduler.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!IsAlive() || !owner_) return;
    World& world = owner_->world();
    // Comes before the hierarchy test, so the phase lists learn of the new flag even under an
    // inactive object.
    world.UpdatePhases(this);
    if (!owner_->activeInHierarchy()) return;
    if (on) {
        world.EnsureCreated(this);
        // OnCreate may run just above and disable or destroy this component, so both are tested
        // again before showing it.
        if (IsAlive() && enabled_) world.Show(this);
    } else {
        world.Hide(this);
    }
}

std::string Component::TypeName() const { return FullTypeName(typeid(*this)); }

SequenceHandle Component::StartSequence(Sequence sequence) { return StartSequence(std::string(), std::move(sequence)); }

SequenceHandle Component::StartSequence(std::string name, Sequence sequence) {
    return owner_->world().engine().sequences().Start(*this, std::move(name), std::move(sequence));
}

void Component::StopSequence(std::string_view name) { owner_->world().engine().sequences().Stop(*this, name); }

void Component::StopSequence(SequenceHandle handle) { owner_->world().engine().sequences().Stop(handle); }

void Component::StopAllSequences() { owner_->world().engine().sequences().StopAll(*this); }

int Component::RunningSequences(std::string_view name) const {
    return owner_->world().engine().sequences().Count(*this, name);
}

}  // namespace engine
