#pragma once
// Type names as a game runtime prints them: the full name joins namespaces
// with "." (for example "AFramework.Utility"), the simple name is the last part.
#include <string>
#include <typeinfo>

namespace engine {

std::string FullTypeName(const std::type_info& type);
std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() { return FullTypeName(typeid(T)); }
template <class T>
std::string SimpleTypeName() { return SimpleTypeName(typeid(T)); }

}  // namespace engine
