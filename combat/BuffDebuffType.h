#pragma once
// The kinds of timed changes a squad member or a zombie can carry. `PowBuff`
// names the power-up's effect and has no class; `None` is not used.
#include "framework/core/EnumTable.h"

#define BUFF_DEBUFF_TYPE_MEMBERS(X) \
    X(None, 0) \
    X(HealthBuff, 1) \
    X(SpeedBuff, 2) \
    X(PowBuff, 3) \
    X(PoisonDebuff, 4) \
    X(FlameDebuff, 5) \
    X(DamageBuff, 6)
enum class BuffDebuffType { BUFF_DEBUFF_TYPE_MEMBERS(ENUM_TABLE_MEMBER) };
template <>
struct EnumTable<BuffDebuffType> {
    using Enum = BuffDebuffType;
    static constexpr EnumEntry<Enum> entries[] = {BUFF_DEBUFF_TYPE_MEMBERS(ENUM_TABLE_ENTRY)};
};
static_assert(EnumIsDenseFromZero<BuffDebuffType>() && EnumIsUnique<BuffDebuffType>());
