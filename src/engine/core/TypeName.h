#pragma once
// The readable name of a C++ type ("TimeManager", "eng::Transform").
#include <string>
#include <typeinfo>

namespace eng {

std::string DemangledName(const std::type_info& info);

template <class T>
const std::string& TypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

} // namespace eng
