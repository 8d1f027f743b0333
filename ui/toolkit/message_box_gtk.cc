#include <gtk/gtk.h>

#include "ui/toolkit/message_box_native.h"
#include "ui/toolkit/modal_loops_gtk.h"
#include "ui/toolkit/skin_window_gtk.h"

namespace toolkit {
namespace {

GtkMessageType TypeOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kInformation:
      return GTK_MESSAGE_INFO;
    case MessageIcon::kWarning:
      return GTK_MESSAGE_WARNING;
    case MessageIcon::kQuestion:
      return GTK_MESSAGE_QUESTION;
    case MessageIcon::kError:
      return GTK_MESSAGE_ERROR;
    case MessageIcon::kNone:
      break;
  }
  return GTK_MESSAGE_OTHER;
}

// Closing the box without a button answers as the safe choice.
int Dismissed(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return kAnswerOk;
    case MessageButtons::kOkCancel:
      return kAnswerCancel;
    case MessageButtons::kYesNo:
      return kAnswerNo;
  }
  return kAnswerCancel;
}

struct Run {
  GMainLoop* loop;
  int answer;
};

void OnResponse(GtkDialog*, int response, gpointer data) {
  auto* run = static_cast<Run*>(data);
  if (response > 0) run->answer = response;
  g_main_loop_quit(run->loop);
}

}  // namespace

int ShowNativeMessageBox(SkinWindow* owner, const MessageBoxRequest& request) {
  MessageIcon icon = request.icon;
  MessageButtons buttons = request.buttons;
  GtkWindow* parent = owner ? GtkHandle(*owner) : nullptr;
  GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, TypeOf(icon),
                                             GTK_BUTTONS_NONE, "%s", request.text.c_str());
  g_object_ref_sink(dialog);  // whatever closes it, the object lives until we are done
  gtk_window_set_title(GTK_WINDOW(dialog), request.caption.c_str());
  gtk_window_set_position(GTK_WINDOW(dialog),
                          parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
  switch (buttons) {
    case MessageButtons::kOk:
      gtk_dialog_add_button(GTK_DIALOG(dialog), "确定", kAnswerOk);
      break;
    case MessageButtons::kOkCancel:
      gtk_dialog_add_buttons(GTK_DIALOG(dialog), "确定", kAnswerOk, "取消", kAnswerCancel, nullptr);
      break;
    case MessageButtons::kYesNo:
      gtk_dialog_add_buttons(GTK_DIALOG(dialog), "是", kAnswerYes, "否", kAnswerNo, nullptr);
      break;
  }
  gtk_dialog_set_default_response(GTK_DIALOG(dialog),
                                  buttons == MessageButtons::kYesNo ? kAnswerYes : kAnswerOk);

  bool ownerWasEnabled = owner && owner->IsWindowEnabled();
  if (ownerWasEnabled) owner->EnableWindow(false);
  auto ownerHandle = owner ? owner->Handle() : WindowHandle();
  Run run{g_main_loop_new(nullptr, FALSE), Dismissed(buttons)};
  g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &run);
  gtk_widget_show_all(dialog);
  gtk_window_present(GTK_WINDOW(dialog));
  RunModalLoop(run.loop);
  g_main_loop_unref(run.loop);
  gtk_widget_destroy(dialog);
  g_object_unref(dialog);
  if (ownerWasEnabled && ownerHandle.IsAlive()) {
    owner->EnableWindow(true);
    if (GtkWindow* window = GtkHandle(*owner)) gtk_window_present(window);
  }
  return run.answer;
}

}  // namespace toolkit
