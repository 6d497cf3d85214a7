#pragma once
#include <functional>

namespace ZorvFramework {
// The framework's callback types: Run, Run<T>, Run<T1, T2>.
template <class... A>
using Run = std::function<void(A...)>;
}  // namespace ZorvFramework
