#pragma once

#include <chrono>
#include <functional>

namespace vesk::test {

// Polls `condition` every `interval` until it holds or `timeout` has passed, checking once more
// at the end; true when it held. Tests wait for the event itself this way, with a deadline long
// enough never to end a wait on a working system (it only turns a hang into a failure).
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval = std::chrono::milliseconds(5));

}  // namespace vesk::test
