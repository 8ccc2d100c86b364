/*
 * Builds header-bar buttons whose symbols are painted with cairo at every draw.
 * make_caption_button packs the symbol's enum value into the data pointer of the "draw" signal and
 * draw_symbol unpacks it, so there is no per-button data to allocate or free.
 */
#include "platform/desktop/gtk/caption_buttons.h"

#include "platform/desktop/gtk/gtk_handles.h"

namespace vesk::desktop::gtk {

namespace {

// The symbols are drawn on a 16 x 16 square, the size of a menu icon; cairo scales the strokes
// crisply on HiDPI screens.
constexpr int kSymbolSize = 16;

gboolean draw_symbol(GtkWidget* area, cairo_t* cr, gpointer data) {
  const auto symbol = static_cast<CaptionSymbol>(GPOINTER_TO_INT(data));
  // Looked up at each draw for the widget's current state, so a changed theme or state shows the
  // next time the symbol is painted.
  GdkRGBA color;
  gtk_style_context_get_color(gtk_widget_get_style_context(area), gtk_widget_get_state_flags(area),
                              &color);
  gdk_cairo_set_source_rgba(cr, &color);
  switch (symbol) {
    // Each bar is 2 high: they cover 3 to 5, 7 to 9 and 11 to 13, which leaves gaps of 2 and a
    // margin of 3 above and below.
    case CaptionSymbol::menu:
      // Three bars.
      for (const int y : {3, 7, 11}) cairo_rectangle(cr, 2, y, 12, 2);
      cairo_fill(cr);
      break;
    case CaptionSymbol::minimize:
      cairo_rectangle(cr, 4, 10, 8, 2);
      cairo_fill(cr);
      break;
    case CaptionSymbol::close:
      // The round caps add half the line width, 1, beyond each end, so the cross spans 3.5 to 12.5
      // and stays centred on 8.
      cairo_set_line_width(cr, 2);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, 4.5, 4.5);
      cairo_line_to(cr, 11.5, 11.5);
      cairo_move_to(cr, 11.5, 4.5);
      cairo_line_to(cr, 4.5, 11.5);
      cairo_stroke(cr);
      break;
  }
  return TRUE;
}

}  // namespace

GtkWidget* make_caption_button(CaptionSymbol symbol) {
  GtkWidget* button = gtk_button_new();
  gtk_widget_set_can_focus(button, FALSE);
  gtk_widget_set_valign(button, GTK_ALIGN_CENTER);
  GtkStyleContext* style = gtk_widget_get_style_context(button);
  gtk_style_context_add_class(style, "titlebutton");
  if (symbol == CaptionSymbol::minimize) gtk_style_context_add_class(style, "minimize");
  if (symbol == CaptionSymbol::close) gtk_style_context_add_class(style, "close");

  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, kSymbolSize, kSymbolSize);
  connect(area, "draw", draw_symbol, GINT_TO_POINTER(static_cast<int>(symbol)));
  gtk_container_add(GTK_CONTAINER(button), area);
  return button;
}

}  // namespace vesk::desktop::gtk
