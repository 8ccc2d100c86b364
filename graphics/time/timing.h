#pragma once

#include "graphics/time/frame_grid.h"

namespace vesk {

// What wait_frame keeps for the calling thread (no grid before its first call there).
const FramePacer& this_thread_frame_pacer();

}  // namespace vesk
