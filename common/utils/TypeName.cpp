/*
 * Turns the mangled name in a std::type_info into readable C++ text with the ABI's demangler, and
 * cuts that text down for the short form.
 */
#include "common/utils/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>

namespace Tolvex::Common::Utils {

std::string TypeFullName(const std::type_info& type) {
    // std::string is an alias, so demangling would spell out the basic_string template.
    if (type == typeid(std::string)) {
        return "std::string";
    }
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the raw name
    // is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeShortName(const std::type_info& type) {
    std::string name = TypeFullName(type);
    // Drop template arguments, then every enclosing namespace or class.
    if (size_t angle = name.find('<'); angle != std::string::npos) {
        name.erase(angle);
    }
    // The arguments had to go first, since they may contain "::" too: "A::Box<B::C>" becomes
    // "A::Box", then "Box".
    if (size_t colon = name.rfind("::"); colon != std::string::npos) {
        name.erase(0, colon + 2);
    }
    return name;
}

} // namespace Tolvex::Common::Utils
