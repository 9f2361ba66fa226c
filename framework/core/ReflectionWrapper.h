#pragma once
// Thin wrappers over the run-time description of types (TypeDescription.h).
// Each takes the type by reference and only reads it. The two libraries
// offer the same set: AFramework::ReflectionWrapper is the same class as
// Brelvo::ReflectionWrapper.
#include <string_view>
#include <vector>

#include "framework/core/TypeDescription.h"

namespace Brelvo {

class ReflectionWrapper {
public:
    ReflectionWrapper() = delete;
    using Type = reflection::TypeDescription;
    using Member = reflection::MemberDescription;

    // Members of a type are its own public members, in declared order,
    // followed by the instance members (not the static ones, nor the
    // constructors) of its bases, nearest base first.

    // The public field of that name (exact case), static or not, or none.
    static const Member* GetField(const Type& type, std::string_view name);
    // All public fields.
    static std::vector<const Member*> GetFields(const Type& type);
    static bool IsClass(const Type& type) { return type.kind == reflection::TypeKind::Class; }
    static bool IsEnum(const Type& type) { return type.kind == reflection::TypeKind::Enum; }
    // Value types: plain values and enumerations.
    static bool IsValueType(const Type& type) {
        return type.kind == reflection::TypeKind::ValueType || type.kind == reflection::TypeKind::Enum;
    }
    // The direct base, or none.
    static const Type* GetBaseType(const Type& type) { return type.baseType; }
    // All public members.
    static std::vector<const Member*> GetMembers(const Type& type);
    // Whether a value of type `toCompare` can be stored where one of type
    // `current` is expected: the same type, a type derived from it, or a type
    // that implements it (directly, through a base or another interface).
    static bool IsAssignableFrom(const Type& current, const Type& toCompare);
};

}  // namespace Brelvo

namespace AFramework {
using ReflectionWrapper = Brelvo::ReflectionWrapper;
}  // namespace AFramework
