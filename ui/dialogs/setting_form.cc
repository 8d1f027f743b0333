/*
 * Moves the speed limits between the settings form's edit fields and an IRateLimits source, using
 * the KB/s text helpers. FillSettingControls resets the proxy combo and shows each limit, and
 * ApplySettingControls reads each field back. Each field passes its download or upload accessor as
 * a member pointer, so one helper serves both fields. A control the lookup does not find is
 * skipped.
 */
#include "ui/dialogs/setting_form.h"

#include "ui/dialogs/rate_limit_text.h"
#include "ui/skin/ids/settings_ids.h"
#include "ui/texts/bramble_texts.h"

namespace dialogs {
namespace {

namespace ids = settings_ids;

void ShowLimit(toolkit::Edit* edit, IRateLimits* limits, int (IRateLimits::*get)()) {
  if (!edit) return;
  // Writing "0" first gives the field a defined value even with null limits. With limits, for
  // example, 51200 bytes/s shows as "50".
  edit->SetText("0");
  if (limits) edit->SetText(LimitToKbText((limits->*get)()));
}

void ApplyLimit(toolkit::Edit* edit, IRateLimits* limits, void (IRateLimits::*set)(int)) {
  if (!edit) return;
  const std::string& text = edit->Text();
  // An empty field keeps the current limit. Any other text becomes a number, so "abc" reads as 0,
  // which means unlimited.
  if (text.empty()) return;
  // For example, "100" gives 102400, and "3000000" is clamped to kMaxLimitKb, giving 2097151 *
  // 1024.
  const int bytesPerSecond = KbToBytesPerSecond(ReadKbNumber(text));
  if (limits) (limits->*set)(bytesPerSecond);
}

}  // namespace

void FillSettingControls(const ControlLookup& find, IRateLimits* limits) {
  if (auto* proxy = toolkit::As<toolkit::Combo>(find(ids::kCbProxy))) {
    proxy->RemoveAllItems();
    proxy->AddItem(std::string_view(texts::kNoProxyItem));
    proxy->SelectItem(0);
  }
  ShowLimit(toolkit::As<toolkit::Edit>(find(ids::kTxtSpeed)), limits,
            &IRateLimits::GetDownloadLimit);
  ShowLimit(toolkit::As<toolkit::Edit>(find(ids::kTxtSpeed2)), limits,
            &IRateLimits::GetUploadLimit);
}

void ApplySettingControls(const ControlLookup& find, IRateLimits* limits) {
  ApplyLimit(toolkit::As<toolkit::Edit>(find(ids::kTxtSpeed)), limits,
             &IRateLimits::SetDownloadLimit);
  ApplyLimit(toolkit::As<toolkit::Edit>(find(ids::kTxtSpeed2)), limits,
             &IRateLimits::SetUploadLimit);
}

}  // namespace dialogs
