#pragma once
// The acid pool a poison flask leaves: every squad member that steps in
// (a collider tagged "Player" carrying a member) is poisoned afresh, with
// `tickHealth` damage every `duration` / `totalTurn` seconds for `duration`
// seconds. The pool keeps no collected flag: each entry poisons again.
#include <cstdint>
#include <memory>

#include "engine/Component.h"

class Debuff;
namespace engine {
class Collider;
}

class DebuffHeathItemController : public engine::Component {
public:
    std::shared_ptr<Debuff> debuff;  // the last one made
    float duration = 3;
    int totalTurn = 4;
    int64_t tickHealth = 5;

    void SetTickHealth(int64_t value) { tickHealth = value; }
    void OnContactBegin(engine::Collider& other) override;
};
