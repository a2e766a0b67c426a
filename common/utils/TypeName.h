#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Tolvex::Common::Utils {

// Readable names of types for messages: the full C++ name ("Tolvex::Common::Data::Fraction", "int"), with
// std::string shown as "std::string".
std::string TypeFullName(const std::type_info& type);

template <class T> std::string TypeFullName() {
    return TypeFullName(typeid(T));
}

// The name without its namespaces and template arguments ("Fraction").
std::string TypeShortName(const std::type_info& type);

} // namespace Tolvex::Common::Utils
