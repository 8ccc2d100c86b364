#pragma once

// Internal to the desktop layer. Windows and queues are never freed (other threads may still
// hold them); listing them here keeps them reachable, so leak checkers do not report them.

namespace vesk::desktop::detail {

void keep_reachable(const void* object);

}  // namespace vesk::desktop::detail
