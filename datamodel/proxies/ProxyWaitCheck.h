#pragma once
// Threads told apart by a small number: a proxy checks on which thread it is used.
#include <cstdint>

namespace Orvel::DataModel::ProxyWaitCheck {

// A number for the calling thread, unique for the process's lifetime; never 0.
uint32_t CurrentThread();

}  // namespace Orvel::DataModel::ProxyWaitCheck
