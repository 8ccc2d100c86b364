// What the X server knows beyond what the command-line tools tell, for the end-to-end tests:
//   x11_peek cursor        -> "cursor NAME WIDTHxHEIGHT shown|blank HASH": the pointer the
//                             server shows now (NAME "-" when it has none; HASH of its pixels),
//                             through XFixes
//   x11_peek silent-owner  -> takes the clipboard, says "owning", and then never answers a
//                             request for it until its input ends: an owner that hangs
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

int show_cursor(Display* display) {
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(display, &event_base, &error_base)) {
    std::cout << "cursor no-xfixes" << std::endl;
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) {
    std::cout << "cursor none" << std::endl;
    return 1;
  }
  bool blank = true;
  unsigned long hash = 14695981039346656037ul;  // FNV-1a
  for (unsigned long i = 0; i < static_cast<unsigned long>(image->width) * image->height; ++i) {
    if ((image->pixels[i] >> 24) != 0) blank = false;
    hash = (hash ^ (image->pixels[i] & 0xFFFFFFFFul)) * 1099511628211ul;
  }
  const char* name = image->name != nullptr && image->name[0] != '\0' ? image->name : "-";
  std::cout << "cursor " << name << " " << image->width << "x" << image->height << " "
            << (blank ? "blank" : "shown") << " " << std::hex << hash << std::endl;
  XFree(image);
  return 0;
}

int own_silently(Display* display) {
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  XSync(display, False);
  if (XGetSelectionOwner(display, clipboard) != window) {
    std::cout << "not owning" << std::endl;
    return 1;
  }
  std::cout << "owning" << std::endl;
  // Requests queue up unread: nobody ever gets an answer.
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: x11_peek cursor|silent-owner\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_peek: cannot open the display\n");
    return 1;
  }
  const int status = std::strcmp(argv[1], "cursor") == 0         ? show_cursor(display)
                     : std::strcmp(argv[1], "silent-owner") == 0 ? own_silently(display)
                                                                 : 2;
  XCloseDisplay(display);
  return status;
}
