// The console's block shared by the page's threads (console.js): a change count, the ring of
// typed bytes and the terminal settings, in memory every thread sees.
#include <emscripten.h>

#include <cstdint>

extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t* vesk_web_console_block() {
  // 24 words of state, then a 64 KiB ring.
  alignas(8) static std::int32_t block[24 + 65536 / 4];
  return block;
}
