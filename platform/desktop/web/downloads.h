#pragma once

// Files a page offers as downloads: a name the user gave the page's save dialog is written into
// the program's file system as usual, and once the file written under it is closed, the browser
// downloads its bytes under its name.

#include <string>

namespace vesk::desktop::web {

// Any thread: the next time `path` is written and closed, its bytes become a download named
// after the path's last part. Before the file is written (the save dialog's answer).
void offer_download(const std::string& path);

}  // namespace vesk::desktop::web
