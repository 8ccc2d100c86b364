#pragma once

#include <functional>

#include "platform/printing/printing.h"

namespace vesk::printing::gtk {

// Any thread: shows GTK's print dialog on the toolkit thread, with no owner window, and returns
// at once. The first dialog of the process starts from the default printer; each later one from
// the printer, settings and page setup that the last accepted dialog returned (a cancelled
// dialog leaves them as they were).
PendingChoice open_print_dialog(std::function<void()> wake);

}  // namespace vesk::printing::gtk
