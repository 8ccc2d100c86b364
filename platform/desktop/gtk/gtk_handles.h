#pragma once

// Owners for the GLib, GTK and cairo objects the backend keeps; all of them are released on the
// toolkit thread.

#include <gtk/gtk.h>

#include <memory>

namespace vesk::desktop::gtk {

struct WidgetRelease {
  void operator()(GtkWidget* widget) const {
    gtk_widget_destroy(widget);
    g_object_unref(widget);
  }
};
// A widget that is ours to destroy: the reference is sunk on adoption, so a floating widget
// (a menu) and a toplevel (which GTK's window list holds) are released the same way.
using OwnedWidget = std::unique_ptr<GtkWidget, WidgetRelease>;
inline OwnedWidget adopt_widget(GtkWidget* widget) {
  return OwnedWidget(GTK_WIDGET(g_object_ref_sink(widget)));
}

struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

struct EventRelease {
  void operator()(GdkEvent* event) const { gdk_event_free(event); }
};
using Event = std::unique_ptr<GdkEvent, EventRelease>;

struct GFreeRelease {
  void operator()(void* p) const { g_free(p); }
};
using OwnedString = std::unique_ptr<char, GFreeRelease>;

// Connects a signal handler whose last parameter is `data`; the cast GTK's callbacks need lives
// here instead of at every call.
template <class Handler>
gulong connect(gpointer instance, const char* signal, Handler handler, gpointer data,
               bool after = false) {
  return g_signal_connect_data(instance, signal, reinterpret_cast<GCallback>(handler), data,
                               nullptr, after ? G_CONNECT_AFTER : GConnectFlags(0));
}

// As connect, with `data` owned by the handler's closure: freed when the handler is
// disconnected, at the latest when the instance is destroyed.
template <class Handler, class T>
gulong connect_owned(gpointer instance, const char* signal, Handler handler,
                     std::unique_ptr<T> data) {
  return g_signal_connect_data(
      instance, signal, reinterpret_cast<GCallback>(handler), data.release(),
      [](gpointer p, GClosure*) { delete static_cast<T*>(p); }, GConnectFlags(0));
}

}  // namespace vesk::desktop::gtk
