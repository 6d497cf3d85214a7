/*
 * Yields a bare class name for logs; the mangled name is used as it stands when demangling fails.
 */
#include "ZorvFramework/Scripts/Tools/FSM/FSMState.h"

#include <cxxabi.h>

#include <cstdlib>

namespace ZorvFramework::detail {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : type.name();
  std::free(raw);
  // Cut first, as a "::" inside the arguments would mislead the search below: "A::B<C::D>" must
  // end as "B".
  if (auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);  // template arguments
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace ZorvFramework::detail
