#pragma once

#include <gtk/gtk.h>

namespace vesk::desktop::gtk {

// The buttons of a titled window's header bar. Their symbols are drawn here, in the theme's
// foreground colour, rather than loaded from the icon theme: loading the theme and its SVG
// renderer made a first window take a sixth longer to appear.
enum class CaptionSymbol { menu, minimize, close };

// A flat header-bar button (style classes "titlebutton" and, for minimize and close, their own
// name, so that themes style them as the window's buttons) showing `symbol`. It never takes
// the keyboard focus: keys belong to the window.
GtkWidget* make_caption_button(CaptionSymbol symbol);

}  // namespace vesk::desktop::gtk
