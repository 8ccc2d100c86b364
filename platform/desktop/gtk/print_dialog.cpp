#include "platform/desktop/gtk/print_dialog.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/desktop/gtk/toolkit_thread.h"
#include "platform/printing/cups_destination.h"
#include "platform/printing/page_drawing.h"

namespace vesk::printing::gtk {

namespace {

namespace toolkit = desktop::gtk;

// The process's one record of the last printer choice: the settings (which name the printer)
// and the page setup. Guarded, as two windows may print at once; never destroyed.
struct LastChoice {
  std::mutex mutex;
  GtkPrintSettings* settings = nullptr;
  GtkPageSetup* page_setup = nullptr;
};

LastChoice& last_choice() {
  static LastChoice* const instance = new LastChoice;
  return *instance;
}

// Toolkit thread: copies of the record, for a new dialog; null where nothing was chosen yet.
std::pair<GtkPrintSettings*, GtkPageSetup*> copy_last_choice() {
  LastChoice& last = last_choice();
  std::lock_guard lock(last.mutex);
  return {last.settings ? gtk_print_settings_copy(last.settings) : nullptr,
          last.page_setup ? gtk_page_setup_copy(last.page_setup) : nullptr};
}

void keep_last_choice(GtkPrintSettings* settings, GtkPageSetup* page_setup) {
  LastChoice& last = last_choice();
  std::lock_guard lock(last.mutex);
  if (last.settings) g_object_unref(last.settings);
  if (last.page_setup) g_object_unref(last.page_setup);
  last.settings = gtk_print_settings_copy(settings);
  last.page_setup = gtk_page_setup_copy(page_setup);
}

// "600dpi", "300x600dpi": a CUPS driver's resolution option as the dialog keeps it.
std::pair<int, int> parse_resolution(const char* value) {
  int x = 0;
  int y = 0;
  if (value == nullptr) return {0, 0};
  const int n = std::sscanf(value, "%dx%d", &x, &y);
  if (n == 1) y = x;
  if (n < 1) return {0, 0};
  return {x, y};
}

// Print to File, or a printer of a backend other than CUPS: GTK's own print job draws it. Its GTK
// objects are released on the toolkit thread.
class GtkDestination final : public Destination {
 public:
  // Toolkit thread; takes the references it is given.
  GtkDestination(GtkPrinter* printer, GtkPrintSettings* settings, GtkPageSetup* page_setup)
      : printer_(printer), settings_(settings), page_setup_(page_setup) {
    // The resolution GTK draws files at, unless the settings name another.
    dpi_x_ = gtk_print_settings_get_resolution_x(settings);
    dpi_y_ = gtk_print_settings_get_resolution_y(settings);
  }
  ~GtkDestination() override {
    GtkPrinter* printer = printer_;
    GtkPrintSettings* settings = settings_;
    GtkPageSetup* page_setup = page_setup_;
    toolkit::post([printer, settings, page_setup] {
      g_object_unref(printer);
      g_object_unref(settings);
      g_object_unref(page_setup);
    });
  }
  GtkDestination(const GtkDestination&) = delete;
  GtkDestination& operator=(const GtkDestination&) = delete;

  int dpi_x() const override { return dpi_x_; }
  int dpi_y() const override { return dpi_y_; }

  JobResult print(PageContent page) override {
    auto sent = std::make_shared<std::promise<JobResult>>();
    auto result = sent->get_future();
    auto content = std::make_shared<PageContent>(std::move(page));
    toolkit::post([this, content, sent] { start_job(*content, sent); });
    return result.get();
  }

 private:
  // Toolkit thread: draws the page into a job and sends it; `sent` gets the outcome.
  void start_job(const PageContent& page, const std::shared_ptr<std::promise<JobResult>>& sent) {
    GtkPrintJob* job = gtk_print_job_new(kJobName, printer_, settings_, page_setup_);
    GError* error = nullptr;
    cairo_surface_t* surface = gtk_print_job_get_surface(job, &error);
    if (surface == nullptr) {
      sent->set_value({false, error ? error->message : "The print job could not be created."});
      if (error) g_error_free(error);
      g_object_unref(job);
      return;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, gtk_page_setup_get_left_margin(page_setup_, GTK_UNIT_POINTS),
                    gtk_page_setup_get_top_margin(page_setup_, GTK_UNIT_POINTS));
    draw_page(cr, page, dpi_x_, dpi_y_);
    cairo_show_page(cr);
    cairo_destroy(cr);
    // The job sends what the surface wrote, so it must be complete first.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
      sent->set_value({false, cairo_status_to_string(status)});
      g_object_unref(job);
      return;
    }
    auto* holder = new std::shared_ptr<std::promise<JobResult>>(sent);
    gtk_print_job_send(
        job,
        [](GtkPrintJob* done, gpointer data, const GError* send_error) {
          auto& promise = **static_cast<std::shared_ptr<std::promise<JobResult>>*>(data);
          if (send_error) {
            promise.set_value({false, send_error->message});
          } else {
            promise.set_value({true, {}});
          }
          g_object_unref(done);
        },
        holder,
        [](gpointer data) { delete static_cast<std::shared_ptr<std::promise<JobResult>>*>(data); });
  }

  GtkPrinter* printer_;
  GtkPrintSettings* settings_;
  GtkPageSetup* page_setup_;
  int dpi_x_ = 0;
  int dpi_y_ = 0;
};

bool is_cups_printer(GtkPrinter* printer) {
  GtkPrintBackend* backend = gtk_printer_get_backend(printer);
  return backend != nullptr && std::strcmp(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendCups") == 0;
}

// Driver and job options the dialog keeps as "cups-<name>", with the dialog's copies and order.
// The paper is left out: the page setup names it.
CupsOptions dialog_options(GtkPrintSettings* settings) {
  CupsOptions options;
  gtk_print_settings_foreach(
      settings,
      [](const gchar* key, const gchar* value, gpointer data) {
        constexpr std::string_view prefix = "cups-";
        const std::string_view name(key);
        if (!name.starts_with(prefix) || value == nullptr) return;
        const std::string option(name.substr(prefix.size()));
        if (option == "PageSize" || option == "PageRegion" || option == "media") return;
        if (std::strcmp(value, "gtk-ignore-value") == 0) return;
        static_cast<CupsOptions*>(data)->emplace_back(option, value);
      },
      &options);
  if (const int copies = gtk_print_settings_get_n_copies(settings); copies > 1) {
    options.emplace_back("copies", std::to_string(copies));
  }
  if (gtk_print_settings_get_reverse(settings)) options.emplace_back("outputorder", "reverse");
  return options;
}

// Toolkit thread: what a job to the CUPS printer chosen in the dialog is sent with. The printer
// itself is reached later, by the thread that prints.
CupsJobSettings cups_job_settings(GtkPrinter* printer, GtkPrintSettings* settings,
                                  GtkPageSetup* page_setup) {
  CupsJobSettings job;
  job.printer = gtk_printer_get_name(printer);
  std::tie(job.dpi_x, job.dpi_y) =
      parse_resolution(gtk_print_settings_get(settings, "cups-Resolution"));
  if ((job.dpi_x <= 0 || job.dpi_y <= 0) &&
      (gtk_print_settings_has_key(settings, GTK_PRINT_SETTINGS_RESOLUTION) ||
       gtk_print_settings_has_key(settings, GTK_PRINT_SETTINGS_RESOLUTION_X))) {
    job.dpi_x = gtk_print_settings_get_resolution_x(settings);
    job.dpi_y = gtk_print_settings_get_resolution_y(settings);
  }
  GtkPaperSize* size = gtk_page_setup_get_paper_size(page_setup);
  Paper paper;
  paper.width = gtk_paper_size_get_width(size, GTK_UNIT_POINTS);
  paper.height = gtk_paper_size_get_height(size, GTK_UNIT_POINTS);
  const GtkPageOrientation orientation = gtk_page_setup_get_orientation(page_setup);
  paper.landscape = orientation == GTK_PAGE_ORIENTATION_LANDSCAPE ||
                    orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;
  // GTK gives the margins of the page as it is read.
  paper.margin_left = gtk_page_setup_get_left_margin(page_setup, GTK_UNIT_POINTS);
  paper.margin_top = gtk_page_setup_get_top_margin(page_setup, GTK_UNIT_POINTS);
  job.paper = paper;
  if (const gchar* ppd_name = gtk_paper_size_get_ppd_name(size)) job.media = ppd_name;
  job.options = dialog_options(settings);
  return job;
}

// One open dialog: whom its response answers, once.
struct DialogState {
  std::function<void(Choice)> answered;
};

void answer(DialogState& state, Choice choice) {
  if (!state.answered) return;
  auto answered = std::move(state.answered);
  state.answered = nullptr;
  answered(std::move(choice));
}

void on_response(GtkDialog* dialog, gint response, std::shared_ptr<DialogState>* holder) {
  auto state = *holder;  // the holder goes with the dialog
  Choice choice;
  if (response == GTK_RESPONSE_OK) {
    GtkPrintUnixDialog* print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
    GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(print_dialog);
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(print_dialog);
    GtkPageSetup* page_setup = gtk_print_unix_dialog_get_page_setup(print_dialog);
    if (printer == nullptr || settings == nullptr || page_setup == nullptr) {
      choice = {Choice::Outcome::failed, nullptr, "No printer was chosen."};
      if (settings) g_object_unref(settings);
    } else {
      keep_last_choice(settings, page_setup);
      choice.outcome = Choice::Outcome::chosen;
      if (is_cups_printer(printer)) {
        // Drawn and sent by us: GTK's job would send a PDF whose page a stock print chain
        // turns into one bitmap.
        choice.destination =
            cups_printer_found_later(cups_job_settings(printer, settings, page_setup));
        g_object_unref(settings);
      } else {
        choice.destination = std::make_shared<GtkDestination>(
            GTK_PRINTER(g_object_ref(printer)), settings, gtk_page_setup_copy(page_setup));
      }
    }
  }
  gtk_widget_destroy(GTK_WIDGET(dialog));
  answer(*state, std::move(choice));
}

}  // namespace

void open_print_dialog(std::function<void(Choice)> answered,
                       const std::shared_ptr<desktop::gtk::DialogSlot>& slot) {
  if (slot->dismissed) return answered(Choice{});
  auto state = std::make_shared<DialogState>();
  state->answered = std::move(answered);
  GtkWidget* dialog = gtk_print_unix_dialog_new(nullptr, nullptr);
  GtkPrintUnixDialog* print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
  auto [settings, page_setup] = copy_last_choice();
  if (settings) {
    gtk_print_unix_dialog_set_settings(print_dialog, settings);
    g_object_unref(settings);
  }
  if (page_setup) {
    gtk_print_unix_dialog_set_page_setup(print_dialog, page_setup);
    g_object_unref(page_setup);
  }
  gtk_print_unix_dialog_set_manual_capabilities(
      print_dialog,
      GtkPrintCapabilities(GTK_PRINT_CAPABILITY_GENERATE_PDF | GTK_PRINT_CAPABILITY_GENERATE_PS));
  gtk_print_unix_dialog_set_embed_page_setup(print_dialog, TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  g_signal_connect_data(
      dialog, "response", reinterpret_cast<GCallback>(on_response),
      new std::shared_ptr<DialogState>(state),
      [](gpointer p, GClosure*) {
        auto* holder = static_cast<std::shared_ptr<DialogState>*>(p);
        // Destroyed without an answer: the waiting thread is told it was cancelled.
        answer(**holder, Choice{});
        delete holder;
      },
      GConnectFlags(0));
  desktop::gtk::fill_slot(slot, dialog);
  gtk_window_present(GTK_WINDOW(dialog));
}

}  // namespace vesk::printing::gtk
