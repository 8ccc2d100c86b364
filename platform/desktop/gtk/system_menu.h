#pragma once

#include <gtk/gtk.h>

#include "platform/desktop/gtk/gtk_handles.h"
#include "platform/desktop/window.h"

namespace vesk::desktop::gtk {

// Widget names, so that tests can find the menu and its entries: the menu, each command entry
// ("vesk-command-<id>") and each separator.
inline constexpr const char* kSystemMenuName = "vesk-system-menu";
inline constexpr const char* kCommandNamePrefix = "vesk-command-";
inline constexpr const char* kSeparatorName = "vesk-separator";

// A window's system menu: the window system's own entries (Minimize, Close), then the window's
// menu entries in order. Choosing an entry posts WM_SYSCOMMAND with its id. Toolkit thread only.
class SystemMenu {
 public:
  // Each builds the menu afresh from the window's entries (they may have grown) and pops it up:
  // at `anchor`'s corner, the first entry selected when `select_first` (opened from the
  // keyboard); or at the pointer.
  void popup_at(Window& window, GtkWidget* anchor, GdkGravity anchor_corner,
                const GdkEvent* trigger, bool select_first);
  void popup_at_pointer(Window& window, const GdkEvent* trigger);

 private:
  GtkMenu* build(Window& window);

  // Kept after it closes: an entry's activation comes after the menu's deactivation.
  OwnedWidget menu_;
};

}  // namespace vesk::desktop::gtk
