#include <gtk/gtk.h>

#include "app/crash_sender/offer_dialog.h"

OfferAnswer AskToSend(const SenderTexts& texts, const std::string& heading_text,
                      const std::string& body, const std::string& privacy_url) {
  if (!gtk_init_check(nullptr, nullptr)) return OfferAnswer::kKeep;
  GtkWidget* dialog = gtk_dialog_new_with_buttons(texts.title.c_str(), nullptr, GTK_DIALOG_MODAL,
                                                  texts.dont_send.c_str(), GTK_RESPONSE_REJECT,
                                                  texts.send.c_str(), GTK_RESPONSE_ACCEPT, nullptr);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);

  GtkWidget* area = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(area), 12);
  gtk_box_set_spacing(GTK_BOX(area), 10);

  GtkWidget* heading = gtk_label_new(nullptr);
  gchar* markup = g_markup_printf_escaped("<b>%s</b>", heading_text.c_str());
  gtk_label_set_markup(GTK_LABEL(heading), markup);
  g_free(markup);
  gtk_label_set_xalign(GTK_LABEL(heading), 0);

  GtkWidget* text = gtk_label_new(body.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(text), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(text), 40);
  gtk_label_set_xalign(GTK_LABEL(text), 0);

  gtk_box_pack_start(GTK_BOX(area), heading, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(area), text, FALSE, FALSE, 0);
  if (!privacy_url.empty()) {
    GtkWidget* link = gtk_link_button_new_with_label(privacy_url.c_str(), texts.privacy.c_str());
    gtk_widget_set_halign(link, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(area), link, FALSE, FALSE, 0);
  }
  gtk_widget_show_all(dialog);
  gtk_widget_grab_focus(
      gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT));

  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
  switch (response) {
    case GTK_RESPONSE_ACCEPT:
      return OfferAnswer::kSend;
    case GTK_RESPONSE_REJECT:
      return OfferAnswer::kDecline;
    default:
      return OfferAnswer::kKeep;  // closed without an answer
  }
}

void ShowSendResult(const SenderTexts& texts, bool delivered) {
  OfferAnswer preset;
  if (PresetAnswer(&preset) || !gtk_init_check(nullptr, nullptr)) return;
  GtkWidget* box = gtk_message_dialog_new(
      nullptr, GTK_DIALOG_MODAL, delivered ? GTK_MESSAGE_INFO : GTK_MESSAGE_WARNING, GTK_BUTTONS_OK,
      "%s", (delivered ? texts.sent : texts.failed).c_str());
  gtk_window_set_title(GTK_WINDOW(box), texts.result_title.c_str());
  gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_destroy(box);
  while (gtk_events_pending()) gtk_main_iteration();
}
