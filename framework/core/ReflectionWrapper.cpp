/*
 * Answers questions about members and assignability by walking the base pointers and interface
 * lists of type descriptions. The member queries filter or return one list collected afresh on
 * each call, while assignability is a recursive search upward.
 */
#include "framework/core/ReflectionWrapper.h"

namespace Brelvo {
namespace {

bool Implements(const reflection::TypeDescription& type, const reflection::TypeDescription& target) {
    for (const reflection::TypeDescription* t = &type; t; t = t->baseType) {
        // Compares addresses, so a copied description would count as a different type.
        if (t == &target) return true;
        for (const reflection::TypeDescription* i : t->interfaces)
            if (Implements(*i, target)) return true;
    }
    return false;
}

// Own members, then the inherited ones (instance members of the bases).
std::vector<const reflection::MemberDescription*> AllMembers(const reflection::TypeDescription& type) {
    // The pointers lead into the descriptions' own member vectors, so they hold only while those
    // descriptions live and gain no further members.
    std::vector<const reflection::MemberDescription*> out;
    for (const auto& m : type.members) out.push_back(&m);
    for (const reflection::TypeDescription* b = type.baseType; b; b = b->baseType)
        for (const auto& m : b->members)
            if (!m.isStatic && m.kind != reflection::MemberKind::Constructor) out.push_back(&m);
    return out;
}

}  // namespace

const ReflectionWrapper::Member* ReflectionWrapper::GetField(const Type& type, std::string_view name) {
    // The nearest declaration wins, since own members precede those of the bases.
    for (const Member* m : AllMembers(type))
        if (m->kind == reflection::MemberKind::Field && m->name == name) return m;
    return nullptr;
}

std::vector<const ReflectionWrapper::Member*> ReflectionWrapper::GetFields(const Type& type) {
    std::vector<const Member*> out;
    for (const Member* m : AllMembers(type))
        if (m->kind == reflection::MemberKind::Field) out.push_back(m);
    return out;
}

std::vector<const ReflectionWrapper::Member*> ReflectionWrapper::GetMembers(const Type& type) {
    return AllMembers(type);
}

bool ReflectionWrapper::IsAssignableFrom(const Type& current, const Type& toCompare) {
    return Implements(toCompare, current);
}

}  // namespace Brelvo
