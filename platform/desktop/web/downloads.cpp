#include "platform/desktop/web/downloads.h"

extern "C" {
// downloads.js, on the main thread, synchronously: records the path.
void vesk_offer_download(const char* path);
}

namespace vesk::desktop::web {

void offer_download(const std::string& path) {
  vesk_offer_download(path.c_str());
}

}  // namespace vesk::desktop::web
