/*
 * Demangles a type's name through the C++ ABI, falling back to the raw name when that fails.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace eng {

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it is released with free.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(info.name());
}

} // namespace eng
