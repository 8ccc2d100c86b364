#pragma once

// What the helper programs tell the tests about the widgets the toolkit thread shows. They ask
// the toolkit thread itself, as every GTK call must run there.

#include <optional>
#include <string>

#include "platform/raster/geometry.h"

namespace vesk::e2e {

// The entries of the system menu that is open: "Minimize|Close|-|..." ("-" for a separator),
// or nullopt when no system menu is shown.
std::optional<std::string> shown_system_menu();

// The screen position of the centre of a widget of the window titled `title`: "menu" is the
// menu button, "close" and "minimize" the header bar's buttons, "caption" the header bar,
// "client" the client area's top-left corner (not its centre).
std::optional<raster::Point> widget_point(const std::string& title, const std::string& what);

// The file filters of the file chooser that is shown, as "NAME|NAME", then " shown " and the
// filter name its filter list shows; nullopt when no file chooser is shown.
std::optional<std::string> shown_file_filters();
// The name typed into the file chooser that is shown; nullopt when none is shown.
std::optional<std::string> shown_file_name();
// The main text of the message box or question that is shown (the newest, when several are),
// then " | " and its secondary text if it has one; nullopt when none is shown.
std::optional<std::string> shown_message();

// Returns once the toolkit thread has run every task posted before the call and then whatever
// of GTK's own work was pending (an idle at the lowest priority runs after all of it): windows
// closed before are gone from the toolkit too.
void wait_until_toolkit_settled();

}  // namespace vesk::e2e
