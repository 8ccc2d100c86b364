/*
 * Puts text and pictures on the desktop's clipboard and reads text from it through GTK. Reading is
 * asynchronous: request_clipboard_text moves the callback to the heap and passes it as the
 * request's user data, and on_text takes it back, runs it and frees it.
 */
#include "platform/desktop/gtk/clipboard.h"

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace vesk::desktop::gtk {

namespace {

GtkClipboard* desktop_clipboard() {
  return gtk_clipboard_get_for_display(gdk_display_get_default(), GDK_SELECTION_CLIPBOARD);
}

void on_text(GtkClipboard*, const gchar* text, gpointer data) {
  std::unique_ptr<std::function<void(ClipboardAnswer)>> answered(
      static_cast<std::function<void(ClipboardAnswer)>*>(data));
  (*answered)(ClipboardAnswer::of(text != nullptr ? text : ""));
}

}  // namespace

void set_clipboard_text(const std::string& text) {
  gtk_clipboard_set_text(desktop_clipboard(), text.data(), static_cast<gint>(text.size()));
}

bool set_clipboard_image(const raster::Bitmap& picture, std::string& error) {
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, picture.width(), picture.height());
  if (pixbuf == nullptr) {
    error = "Not enough memory for the picture.";
    return false;
  }
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  // Rows may be padded, so each one starts at a multiple of the rowstride: 5 pixels fill 15 bytes,
  // but the next row may begin at 16.
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  for (int y = 0; y < picture.height(); ++y) {
    guchar* out = pixels + static_cast<std::size_t>(y) * stride;
    const raster::Pixel* in = picture.scanline(y);
    for (int x = 0; x < picture.width(); ++x, out += 3) {
      // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, so 0x00112233 is written
      // as 11 22 33. The top byte is dropped, as the pixbuf was made without alpha.
      const std::uint32_t p = in[x];
      out[0] = static_cast<guchar>(p >> 16);
      out[1] = static_cast<guchar>(p >> 8);
      out[2] = static_cast<guchar>(p);
    }
  }
  // The toolkit keeps its own reference for as long as it owns the clipboard.
  gtk_clipboard_set_image(desktop_clipboard(), pixbuf);
  // Drops the reference that gdk_pixbuf_new gave.
  g_object_unref(pixbuf);
  return true;
}

void request_clipboard_text(std::function<void(ClipboardAnswer)> answered) {
  gtk_clipboard_request_text(desktop_clipboard(), on_text,
                             new std::function<void(ClipboardAnswer)>(std::move(answered)));
}

}  // namespace vesk::desktop::gtk
