#pragma once

#include <functional>
#include <memory>

#include "platform/desktop/gtk/dialogs.h"
#include "platform/printing/printing.h"

namespace vesk::printing::gtk {

// Toolkit thread: shows GTK's print dialog, with no owner window, in `slot`, and returns at once;
// `answered` runs on the toolkit thread when it has closed. The first dialog of the process starts
// from the default printer; each later one from the printer, settings and page setup that the
// last accepted dialog returned (a cancelled dialog leaves them as they were).
void open_print_dialog(std::function<void(Choice)> answered,
                       const std::shared_ptr<desktop::gtk::DialogSlot>& slot);

}  // namespace vesk::printing::gtk
