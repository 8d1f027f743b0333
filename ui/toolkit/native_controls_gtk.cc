// Edits and combo boxes are native GTK widgets kept over their controls and
// styled from the layout (background, text colour, font, text padding), so
// typing, selection and the clipboard behave as users expect. The control
// stays the model: texts, items and the selection are mirrored both ways.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "ui/toolkit/combo.h"
#include "ui/toolkit/edit.h"
#include "ui/toolkit/painter_cairo.h"
#include "ui/toolkit/window_impl_gtk.h"

namespace toolkit {
namespace {

using Impl = SkinWindow::Impl;

std::string CssColor(Argb color, bool opaque) {
  char text[64];
  // The alpha in thousandths, written without printf's "%f": under a decimal-comma
  // locale that would give "0,500", which GTK's CSS parser refuses.
  const unsigned alpha = opaque ? 1000u : (((color >> 24) & 0xFFu) * 1000u + 127u) / 255u;
  std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%u.%03u)", (color >> 16) & 0xFF,
                (color >> 8) & 0xFF, color & 0xFF, alpha / 1000u, alpha % 1000u);
  return text;
}

std::string CssFont(const LayoutFont& font, double dpiScale) {
  std::ostringstream css;
  css << "font-family: ";
  std::string families = FontFamilies(font);
  std::size_t at = 0;
  bool first = true;
  while (at <= families.size()) {
    std::size_t comma = families.find(',', at);
    std::string family =
        families.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    css << (first ? "" : ", ") << '"' << family << '"';
    first = false;
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  css << "; font-size: " << std::lround(font.size * dpiScale) << "px;";
  css << " font-weight: "
      << (font.bold                       ? "bold"
          : font.face.ends_with(" Light") ? "300"
                                          : "normal")
      << ";";
  css << " font-style: " << (font.italic ? "italic" : "normal") << ";";
  return css.str();
}

void CollectWidget(GtkWidget* widget, gpointer data) {
  static_cast<std::vector<GtkWidget*>*>(data)->push_back(widget);
}

void ApplyCss(GtkWidget* widget, const std::string& css) {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  // Style the widget and its inner nodes (a combo's internal button and cell
  // view are internal children, hence forall).
  std::vector<GtkWidget*> pending{widget};
  while (!pending.empty()) {
    GtkWidget* w = pending.back();
    pending.pop_back();
    gtk_style_context_add_provider(gtk_widget_get_style_context(w), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    if (GTK_IS_CONTAINER(w)) gtk_container_forall(GTK_CONTAINER(w), CollectWidget, &pending);
  }
  g_object_unref(provider);
}

// The popup list of combo boxes is a separate window; style it once for the
// screen from the first combo's item colours.
void StyleComboPopups(const Combo& combo, const LayoutFont& font) {
  static bool done = false;
  if (done) return;
  done = true;
  const ComboColors& c = combo.ItemColors();
  Argb text = c.itemText.value_or(0xFFCAD2D7u);
  Argb hotText = c.itemHotText.value_or(text);
  Argb hotBk = c.itemHotBk.value_or(0xFF1E2A38u);
  Argb bk = combo.BkColor().value_or(0xFF0E141Au);
  std::ostringstream css;
  css << "window.popup menu, window.popup .menu { background-color: " << CssColor(bk, true)
      << "; border: 1px solid " << CssColor(combo.BorderColor().value_or(0xFF706C65u), true)
      << "; padding: 0; }\n"
      << "window.popup menuitem { color: " << CssColor(text, true) << "; "
      << CssFont(font, DpiScale()) << " padding: 4px 8px; }\n"
      << "window.popup menuitem:hover { color: " << CssColor(hotText, true)
      << "; background-color: " << CssColor(hotBk == bk ? 0xFF22354Au : hotBk, true) << "; }\n";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.str().c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

void OnEntryChanged(GtkEditable* editable, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  if (impl->syncing) return;
  NativeChild* native = impl->FindNative(GTK_WIDGET(editable));
  if (!native) return;
  impl->syncing = true;
  if (auto* edit = As<Edit>(native->anchor)) edit->SetText(gtk_entry_get_text(GTK_ENTRY(editable)));
  impl->syncing = false;
  impl->self.Notify(Notification{"textchanged", native->anchor});
}

void OnComboChanged(GtkComboBox* box, gpointer data) {
  auto* impl = static_cast<Impl*>(data);
  if (impl->syncing) return;
  NativeChild* native = impl->FindNative(GTK_WIDGET(box));
  if (!native) return;
  impl->syncing = true;
  if (auto* combo = As<Combo>(native->anchor)) combo->SelectItem(gtk_combo_box_get_active(box));
  impl->syncing = false;
  impl->self.Notify(Notification{"itemselect", native->anchor});
}

int g_style_counter = 0;

GtkWidget* MakeEntry(Impl& impl, const Edit& control, std::string& styleName) {
  GtkWidget* entry = gtk_entry_new();
  styleName = "bramble-edit-" + std::to_string(++g_style_counter);
  gtk_widget_set_name(entry, styleName.c_str());
  gtk_entry_set_has_frame(GTK_ENTRY(entry), FALSE);
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
  if (control.Align() == TextAlign::kRight) gtk_entry_set_alignment(GTK_ENTRY(entry), 1.0f);
  if (control.Align() == TextAlign::kCenter) gtk_entry_set_alignment(GTK_ENTRY(entry), 0.5f);
  if (control.GetCustomAttribute("password") == "true") {
    gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
  }
  Argb bk = control.NativeBkColor().value_or(control.BkColor().value_or(0xFFFFFFFFu));
  Argb text = control.TextColor().value_or(0xFF000000u);
  const Rect& pad = control.TextPadding();
  std::ostringstream css;
  css << "#" << styleName << " { background-color: " << CssColor(bk, false)
      << "; background-image: none; color: " << CssColor(text, true)
      << "; caret-color: " << CssColor(text, true)
      << "; border: none; border-radius: 0; box-shadow: none; outline: none; min-height: 0;"
      << " padding: 0 " << pad.right << "px 0 " << pad.left << "px; "
      << CssFont(impl.self.Document()->Font(control.Fonts().normal), DpiScale()) << " }\n"
      << "#" << styleName
      << ":disabled { color: " << CssColor(control.DisabledTextColor().value_or(0xFFA7A6AAu), true)
      << "; }\n"
      << "#" << styleName << " selection { background-color: #2F6EA8; color: #FFFFFF; }\n";
  ApplyCss(entry, css.str());
  g_signal_connect(entry, "changed", G_CALLBACK(OnEntryChanged), &impl);
  return entry;
}

GtkWidget* MakeCombo(Impl& impl, const Combo& control, std::string& styleName) {
  GtkWidget* box = gtk_combo_box_text_new();
  styleName = "bramble-combo-" + std::to_string(++g_style_counter);
  gtk_widget_set_name(box, styleName.c_str());
  Argb bk = control.BkColor().value_or(0xFFFFFFFFu);
  Argb text = control.Style().color.value_or(0xFF000000u);
  const Rect& pad = control.Style().padding;
  LayoutFont font = impl.self.Document()->Font(
      control.Style().fonts.item >= 0 ? control.Style().fonts.item : control.Style().fonts.normal);
  std::ostringstream css;
  css << "#" << styleName << " button, #" << styleName
      << " { background-color: " << CssColor(bk, false)
      << "; background-image: none; color: " << CssColor(text, true)
      << "; border: none; border-radius: 0; box-shadow: none; outline: none; min-height: 0;"
      << " padding: 0 " << pad.right << "px 0 " << pad.left << "px; text-shadow: none; "
      << CssFont(font, DpiScale()) << " }\n"
      << "#" << styleName << " cellview, #" << styleName
      << " arrow { color: " << CssColor(control.ItemColors().itemText.value_or(text), true)
      << "; min-height: 0; }\n";
  ApplyCss(box, css.str());
  StyleComboPopups(control, font);
  g_signal_connect(box, "changed", G_CALLBACK(OnComboChanged), &impl);
  return box;
}

}  // namespace

void Impl::CreateBuiltInNatives(Control& control) {
  auto* edit = As<Edit>(&control);
  auto* combo = As<Combo>(&control);
  if ((edit || combo) && !std::any_of(natives.begin(), natives.end(), [&](const NativeChild& n) {
        return n.anchor == &control && n.builtIn;
      })) {
    NativeChild native{&control, nullptr, true, {}};
    native.widget = edit ? MakeEntry(*this, *edit, native.styleName)
                         : MakeCombo(*this, *combo, native.styleName);
    g_object_ref_sink(native.widget);
    gtk_widget_set_halign(native.widget, GTK_ALIGN_FILL);
    gtk_widget_set_valign(native.widget, GTK_ALIGN_FILL);
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), native.widget);
    natives.push_back(native);
    SyncNative(natives.back());
  }
  if (combo) return;  // a combo's children are not controls of the window
  for (auto& child : control.Children()) CreateBuiltInNatives(*child);
}

void Impl::SyncNative(NativeChild& native) {
  if (!native.builtIn || syncing) return;
  Control& anchor = *native.anchor;
  syncing = true;
  gtk_widget_set_sensitive(native.widget, anchor.IsEnabled());
  if (auto* edit = As<Edit>(&anchor); edit && GTK_IS_ENTRY(native.widget)) {
    const Edit& control = *edit;
    GtkEntry* entry = GTK_ENTRY(native.widget);
    if (control.Text() != gtk_entry_get_text(entry))
      gtk_entry_set_text(entry, control.Text().c_str());
    gtk_editable_set_editable(GTK_EDITABLE(entry), !control.IsReadOnly());
  } else if (auto* combo = As<Combo>(&anchor); combo && GTK_IS_COMBO_BOX_TEXT(native.widget)) {
    const Combo& control = *combo;
    GtkComboBoxText* box = GTK_COMBO_BOX_TEXT(native.widget);
    GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(box));
    if (gtk_tree_model_iter_n_children(model, nullptr) != control.Count()) {
      gtk_combo_box_text_remove_all(box);
      for (const auto& item : control.Items()) gtk_combo_box_text_append_text(box, item.c_str());
    }
    if (gtk_combo_box_get_active(GTK_COMBO_BOX(box)) != control.CurSel()) {
      gtk_combo_box_set_active(GTK_COMBO_BOX(box), control.CurSel());
    }
  }
  syncing = false;
}

void Impl::PlaceNatives() {
  for (auto& native : natives) {
    gtk_widget_set_visible(native.widget, native.anchor->IsShown());
    gtk_widget_queue_resize(native.widget);
  }
  if (overlay) gtk_widget_queue_resize(overlay);
}

NativeChild* Impl::FindNative(GtkWidget* widget) {
  for (auto& native : natives) {
    if (native.widget == widget) return &native;
  }
  return nullptr;
}

void Impl::DropNative(std::size_t index) {
  NativeChild native = natives[index];
  natives.erase(natives.begin() + static_cast<long>(index));
  if (GtkWidget* parent = gtk_widget_get_parent(native.widget)) {
    gtk_container_remove(GTK_CONTAINER(parent), native.widget);
  }
  g_signal_handlers_disconnect_by_data(native.widget, this);
  g_object_unref(native.widget);
}

}  // namespace toolkit
