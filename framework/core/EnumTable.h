#pragma once
// One source for an enum's members and their names. The enum's header lists
// its members once, as an X-macro of (name, value) pairs, and expands that
// list twice: into the enum itself and into the `EnumTable<E>`
// specialisation below it. The names can then never drift from the members,
// and a member's value is written beside its name, so inserting one in the
// middle cannot renumber the rest (saves, assets and remote records hold the
// integers).
//
//   #define MY_KIND_MEMBERS(X) X(First, 0) X(Second, 1)
//   enum class MyKind { MY_KIND_MEMBERS(ENUM_TABLE_MEMBER) };
//   template <> struct EnumTable<MyKind> {
//       using Enum = MyKind;
//       static constexpr EnumEntry<Enum> entries[] = {MY_KIND_MEMBERS(ENUM_TABLE_ENTRY)};
//   };
//
// Every lookup here is constexpr and works on any thread.
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised beside each enum that has names (see the file comment).
template <class E>
struct EnumTable;

#define ENUM_TABLE_MEMBER(name, value) name = value,
#define ENUM_TABLE_ENTRY(name, value) EnumEntry<Enum>{Enum::name, #name},

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTable<E>::entries; };

template <NamedEnum E>
constexpr size_t EnumCount() {
    return std::size(EnumTable<E>::entries);
}

// The member's name; empty for a value that is no member.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const EnumEntry<E>& e : EnumTable<E>::entries)
        if (e.value == value) return e.name;
    return {};
}

// The member with exactly this name (case counts), or nullopt.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const EnumEntry<E>& e : EnumTable<E>::entries)
        if (e.name == name) return e.value;
    return std::nullopt;
}

// The member with this integer value, or nullopt.
template <NamedEnum E>
constexpr std::optional<E> EnumFromValue(std::underlying_type_t<E> value) {
    for (const EnumEntry<E>& e : EnumTable<E>::entries)
        if (static_cast<std::underlying_type_t<E>>(e.value) == value) return e.value;
    return std::nullopt;
}

// True when the members are 0, 1, 2... in listed order, so a member's value
// is also its index in the table (the tables that are read by index rely on it).
template <NamedEnum E>
constexpr bool EnumIsDenseFromZero() {
    size_t i = 0;
    for (const EnumEntry<E>& e : EnumTable<E>::entries)
        if (static_cast<size_t>(e.value) != i++) return false;
    return true;
}

// True when no two members share a name or a value.
template <NamedEnum E>
constexpr bool EnumIsUnique() {
    const auto& entries = EnumTable<E>::entries;
    for (size_t i = 0; i < std::size(entries); ++i)
        for (size_t j = i + 1; j < std::size(entries); ++j)
            if (entries[i].name == entries[j].name || entries[i].value == entries[j].value) return false;
    return true;
}
