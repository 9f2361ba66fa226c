// Type descriptions read through the two reflection wrappers, and static
// calls by name through a closed registry: matching by exact parameter
// types, collected or passed-on failures, and refused unknown names.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/core/ReflectionHelper.h"
#include "framework/core/ReflectionWrapper.h"
#include "framework/core/TypeDescription.h"

using reflection::TypeDescription;
using reflection::TypeKind;

namespace {

// Compares hand-built type descriptions with what the wrappers read from them, and the functions
// in a small registry with what a call by name selects. Types describes a base, a derived type,
// two interfaces, an enum and an int, linked by address. ShopRegistry repeats the method name
// Double over classes, namespaces and parameter lists, so the result list of a call shows which
// entries matched. A failure arrives either inside a result or as a thrown exception, depending on
// a flag, while unknown names are refused before there is a result. The last test calls the
// overload without a registry argument, which uses the game's own entries.
enum class Color { Red, Blue };
struct Base {};
struct Derived : Base {};

// The descriptions refer to each other by address: derived points at base, and the tests compare
// against `&t.base`. A Types object therefore has to stay where it was built; in a copy, derived
// would still point into the original.
struct Types {
    TypeDescription poolable{"Game", "IPoolable", TypeKind::Interface};
    TypeDescription resettable{"Game", "IResettable", TypeKind::Interface};
    TypeDescription base = reflection::Describe<Base>("Game", "Base");
    TypeDescription derived = reflection::Describe<Derived>("Game", "Derived", &base);
    TypeDescription color = reflection::Describe<Color>("Game", "Color");
    TypeDescription number = reflection::Describe<int>("System", "Int32");
    Types() {
        // Makes a two-step path: derived implements poolable, which implements resettable. The
        // assignability test follows it to the end.
        poolable.Implements(resettable).Method("Reset");
        // Base gets one member of each sort, so a query shows by its result which sorts it leaves
        // out.
        base.Field("id").StaticField("count").Property("Name").Method("Save").Constructor();
        derived.Implements(poolable).Field("hp").StaticMethod("Create");
    }
};

// Keeps the order of the given members, so the comparisons check the order of a query's result as
// well as its content.
template <class Members>
std::vector<std::string> Names(const Members& members) {
    std::vector<std::string> out;
    for (const auto* m : members) out.push_back(m->name);
    return out;
}

TEST(ReflectionWrapper, FieldsAndMembersIncludeInheritedInstanceMembers) {
    using W = Brelvo::ReflectionWrapper;
    Types t;
    // Own fields come first, then those of the base. The static "count" is missing here but
    // present when base itself is asked.
    EXPECT_EQ(Names(W::GetFields(t.derived)), (std::vector<std::string>{"hp", "id"}));
    EXPECT_EQ(Names(W::GetFields(t.base)), (std::vector<std::string>{"id", "count"}));
    // The type's own static method is included. From base come its instance members in the order
    // they were added; the static field and the constructor are not among them.
    EXPECT_EQ(Names(W::GetMembers(t.derived)), (std::vector<std::string>{"hp", "Create", "id", "Name", "Save"}));
    ASSERT_NE(W::GetField(t.derived, "id"), nullptr);
    EXPECT_EQ(W::GetField(t.derived, "count"), nullptr);  // a base's static field is not inherited
    ASSERT_NE(W::GetField(t.base, "count"), nullptr);
    EXPECT_TRUE(W::GetField(t.base, "count")->isStatic);
    EXPECT_EQ(W::GetField(t.base, "Name"), nullptr);  // a property is no field
    EXPECT_EQ(W::GetField(t.base, "ID"), nullptr);    // exact case
    EXPECT_EQ(W::GetBaseType(t.derived), &t.base);
    EXPECT_EQ(W::GetBaseType(t.base), nullptr);
}

TEST(ReflectionWrapper, KindsAndAssignability) {
    using W = AFramework::ReflectionWrapper;
    // Both names denote one type, so what is tested through either of them holds for the other.
    static_assert(std::is_same_v<AFramework::ReflectionWrapper, Brelvo::ReflectionWrapper>);
    Types t;
    struct KindCase {
        const TypeDescription* type;
        bool isClass, isEnum, isValue;
    };
    // The kinds are not exclusive: an enum is also a value type, and an interface is none of the
    // three.
    for (const auto& c : std::vector<KindCase>{{&t.base, true, false, false},
                                               {&t.poolable, false, false, false},
                                               {&t.color, false, true, true},
                                               {&t.number, false, false, true}}) {
        SCOPED_TRACE(c.type->FullName());
        EXPECT_EQ(W::IsClass(*c.type), c.isClass);
        EXPECT_EQ(W::IsEnum(*c.type), c.isEnum);
        EXPECT_EQ(W::IsValueType(*c.type), c.isValue);
    }
    struct AssignCase {
        const TypeDescription* current;
        const TypeDescription* toCompare;
        bool assignable;
    };
    // The first type is the target and the second the source, read as "current can hold
    // toCompare". Base can hold a derived, but not the other way round.
    for (const auto& c : std::vector<AssignCase>{{&t.base, &t.derived, true},
                                                 {&t.derived, &t.base, false},
                                                 {&t.base, &t.base, true},
                                                 {&t.poolable, &t.derived, true},
                                                 {&t.resettable, &t.derived, true},  // through an interface
                                                 {&t.poolable, &t.base, false},
                                                 {&t.number, &t.color, false}}) {
        SCOPED_TRACE(c.current->Name + " <- " + c.toCompare->Name);
        EXPECT_EQ(W::IsAssignableFrom(*c.current, *c.toCompare), c.assignable);
    }
}

// ---- Calls by name ------------------------------------------------------------

int gSaved = 0;
int Twice(int v) { return v * 2; }
// Has the same signature as Twice, so one call with an int selects both, and a failing class can
// be seen beside a working one.
int Failing(int) { throw std::runtime_error("shop closed"); }
// Twice the text length, so "abc" gives 6. The number shows that this function and not Twice was
// run.
int TwiceText(std::string v) { return static_cast<int>(v.size()) * 2; }
void Save(int v) { gSaved = v; }

// A call for Shop, Double and one int matches Prices and Broken alone: Labels takes a string and
// Deep lies in Shop.Inner. Add returns the registry, which allows the chain.
StaticMethodRegistry ShopRegistry() {
    StaticMethodRegistry r;
    r.Add("Shop", "Prices", "Double", &Twice)
        .Add("Shop", "Broken", "Double", &Failing)
        .Add("Shop", "Labels", "Double", &TwiceText)  // other parameter types
        .Add("Shop.Inner", "Deep", "Double", &Twice)  // another namespace
        .Add("Shop", "Store", "Save", &Save)
        .Add("Shop", "Prices", "Save", &Save);
    return r;
}

TEST(ReflectionHelper, CallsEveryMatchingClassAndCollectsFailures) {
    const StaticMethodRegistry r = ShopRegistry();
    const auto results = ReflectionHelper::_InvokeNamespaceClassStaticMethod(r, "Shop", "Double", false, {std::any(21)});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Namespace, "Shop");
    EXPECT_EQ(results[0].Class, "Prices");
    EXPECT_EQ(results[0].Method, "Double");
    EXPECT_EQ(std::any_cast<int>(results[0].Return), 42);
    EXPECT_FALSE(results[0].Void);
    EXPECT_FALSE(results[0].Exception);

    EXPECT_EQ(results[1].Class, "Broken");
    // Void tells about the declared return type, not about the outcome. A failed int function has
    // neither Void nor a Return value, so a caller must look at Exception to tell it from a
    // success.
    EXPECT_FALSE(results[1].Void);
    EXPECT_FALSE(results[1].Return.has_value());
    ASSERT_TRUE(results[1].Exception);
    // Thrown again to show that the original exception type survives being stored.
    EXPECT_THROW(std::rethrow_exception(results[1].Exception), std::runtime_error);
}

TEST(ReflectionHelper, PassesTheFailureOnWhenAsked) {
    const StaticMethodRegistry r = ShopRegistry();
    try {
        // With `true` the exception leaves the call, so no result list comes back, not even the 42
        // from Prices.
        ReflectionHelper::_InvokeNamespaceClassStaticMethod(r, "Shop", "Double", true, {std::any(21)});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "shop closed");
    }
}

TEST(ReflectionHelper, VoidMethodsAndExactParameterTypes) {
    const StaticMethodRegistry r = ShopRegistry();
    // gSaved is shared by the whole file, so it is reset before the calls whose effect is read
    // from it.
    gSaved = 0;
    auto results = ReflectionHelper::_InvokeNamespaceClassStaticMethod(r, "Shop", "Save", false, {std::any(7)});
    // Store added its Save before Prices did, yet Prices comes first, because its class was
    // already known from Double.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Class, "Prices");  // classes in their first registration order
    EXPECT_EQ(results[1].Class, "Store");
    EXPECT_TRUE(results[0].Void);
    // A void method leaves Return empty, so a cast to a type would throw here; check Void first.
    EXPECT_FALSE(results[0].Return.has_value());
    EXPECT_EQ(gSaved, 7);

    // The text is wrapped as std::string explicitly. A bare literal inside std::any would be a
    // const char* and match none of the entries.
    results = ReflectionHelper::_InvokeNamespaceClassStaticMethod(r, "Shop", "Double", false, {std::any(std::string("abc"))});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Class, "Labels");
    EXPECT_EQ(std::any_cast<int>(results[0].Return), 6);

    // A long is not an int, and a missing parameter matches nothing.
    EXPECT_TRUE(ReflectionHelper::_InvokeNamespaceClassStaticMethod(r, "Shop", "Double", false, {std::any(21L)}).empty());
    // The names are known and merely the parameters do not fit, so the answer is an empty list.
    // Names that are unknown throw instead, as the next test shows.
    EXPECT_TRUE(ReflectionHelper::_InvokeNamespaceClassStaticMethod(r, "Shop", "Double", false, {}).empty());
}

TEST(ReflectionHelper, RefusesNamesTheRegistryDoesNotKnow) {
    const StaticMethodRegistry r = ShopRegistry();
    struct Case {
        const char* ns;
        const char* method;
        std::vector<std::any> parameters;
        const char* message;
    };
    // "double" differs in case alone and "Sho" is just a prefix, so both must fail an exact
    // comparison. An empty std::any carries no type to select by and is refused with its index.
    const std::vector<Case> cases = {
        {"Shop", "system", {std::any(1)}, "ReflectionHelper: no static method \"system\" is registered in namespace \"Shop\""},
        {"Shop", "double", {std::any(1)}, "ReflectionHelper: no static method \"double\" is registered in namespace \"Shop\""},
        {"Sho", "Double", {std::any(1)}, "ReflectionHelper: no static method \"Double\" is registered in namespace \"Sho\""},
        {"Shop", "Double", {std::any()}, "ReflectionHelper: parameter 0 has no value; its type selects the method"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.ns) + "." + c.method);
        try {
            ReflectionHelper::_InvokeNamespaceClassStaticMethod(r, c.ns, c.method, false, c.parameters);
            // Non-fatal, so the remaining cases still run after one that raised no error.
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(ReflectionHelper, ARegistryHoldsOneEntryPerSignature) {
    StaticMethodRegistry r = ShopRegistry();
    // Class, method and parameter types together form the key. The same triple is refused, while
    // the same name with a string parameter, on the next line, is a new entry.
    EXPECT_THROW(r.Add("Shop", "Prices", "Double", &Twice), std::logic_error);
    EXPECT_NO_THROW(r.Add("Shop", "Prices", "Double", &TwiceText));
}

TEST(ReflectionHelper, TheGameRegistryServesTheLibrariesHelpers) {
    struct Case {
        const char* ns;
        const char* method;
        std::vector<std::any> parameters;
        const char* cls;
        std::string text;
    };
    // The integers are wrapped as int64_t because a plain int would be another type and find no
    // match. 1999 becomes 1.9K, cut rather than rounded to 2.0K; 125 s is 2 minutes and 5 seconds;
    // 59.2 s is raised to 60 and shown as one minute.
    const std::vector<Case> cases = {
        {"", "AbbreviateNumber", {std::any(int64_t(1999))}, "AbbrevationUtility", "1.9K"},
        {"", "FormatTime", {std::any(std::string("mm:ss")), std::any(int64_t(125))}, "StringFormat", "02:05"},
        {"AFramework", "TimeFormat", {std::any(59.2f)}, "Utility", "00:01:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        const auto results = ReflectionHelper::_InvokeNamespaceClassStaticMethod(c.ns, c.method, false, c.parameters);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].Class, c.cls);
        EXPECT_EQ(std::any_cast<std::string>(results[0].Return), c.text);
    }
    const auto android = ReflectionHelper::_InvokeNamespaceClassStaticMethod("Brelvo", "IsAndroid", false, {});
    ASSERT_EQ(android.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(android[0].Return));
    EXPECT_THROW(ReflectionHelper::_InvokeNamespaceClassStaticMethod("Brelvo", "GetLocalIPAddress", false, {}),
                 std::invalid_argument);
    // The function exists in the C++ library, but lookup goes through registered entries alone, so
    // it cannot be reached by name.
    EXPECT_THROW(ReflectionHelper::_InvokeNamespaceClassStaticMethod("std", "system", false, {std::any(std::string("ls"))}),
                 std::invalid_argument);
}

}  // namespace
