#pragma once
// A run-time description of a type, for the reflection wrappers
// (ReflectionWrapper.h). C++ keeps no list of a type's fields or members at
// run time, so a type that wants to be inspected is described once, by
// code, with its namespace, name, kind, direct base, interfaces and public
// members. Descriptions are compared by identity: describe each type once
// and hand out references to that description.
//
//   static const reflection::TypeDescription kBase = reflection::Describe<Base>("Game", "Base")
//       .Field("id").Method("Reset");
//   static const reflection::TypeDescription kDerived = reflection::Describe<Derived>("Game", "Derived", &kBase)
//       .StaticField("count").Property("Name");
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace reflection {

enum class TypeKind { Class, Interface, ValueType, Enum };
enum class MemberKind { Field, Property, Method, Constructor };

struct MemberDescription {
    std::string name;
    MemberKind kind = MemberKind::Field;
    bool isStatic = false;
};

class TypeDescription {
public:
    TypeDescription(std::string ns, std::string name, TypeKind kind, const TypeDescription* baseType = nullptr)
        : Namespace(std::move(ns)), Name(std::move(name)), kind(kind), baseType(baseType) {}

    std::string Namespace;
    std::string Name;
    TypeKind kind;
    const TypeDescription* baseType;                  // direct base, or none
    std::vector<const TypeDescription*> interfaces;  // implemented directly
    std::vector<MemberDescription> members;          // public members declared by this type, in order

    std::string FullName() const { return Namespace.empty() ? Name : Namespace + "." + Name; }

    // Builders, in declared order.
    TypeDescription& Field(std::string name) { return Add(std::move(name), MemberKind::Field, false); }
    TypeDescription& StaticField(std::string name) { return Add(std::move(name), MemberKind::Field, true); }
    TypeDescription& Property(std::string name) { return Add(std::move(name), MemberKind::Property, false); }
    TypeDescription& Method(std::string name) { return Add(std::move(name), MemberKind::Method, false); }
    TypeDescription& StaticMethod(std::string name) { return Add(std::move(name), MemberKind::Method, true); }
    TypeDescription& Constructor() { return Add(".ctor", MemberKind::Constructor, false); }
    TypeDescription& Implements(const TypeDescription& anInterface) {
        interfaces.push_back(&anInterface);
        return *this;
    }

private:
    TypeDescription& Add(std::string name, MemberKind k, bool isStatic) {
        members.push_back({std::move(name), k, isStatic});
        return *this;
    }
};

// A description whose kind follows the C++ type: an enumeration is an Enum,
// an arithmetic type a ValueType, any other type a Class. Interfaces and
// plain value records are described with the TypeDescription constructor.
template <class T>
TypeDescription Describe(std::string ns, std::string name, const TypeDescription* baseType = nullptr) {
    TypeKind kind = TypeKind::Class;
    if constexpr (std::is_enum_v<T>)
        kind = TypeKind::Enum;
    else if constexpr (std::is_arithmetic_v<T>)
        kind = TypeKind::ValueType;
    return TypeDescription(std::move(ns), std::move(name), kind, baseType);
}

}  // namespace reflection
