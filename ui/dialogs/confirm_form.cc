#include "ui/dialogs/confirm_form.h"

#include "ui/dialogs/rate_limit_text.h"
#include "ui/skin/ids/exit_confirm_ids.h"

namespace dialogs {
namespace {

namespace ids = exit_confirm_ids;

void KeepNormalFont(toolkit::Option* option) {
  if (!option) return;
  const int normal = option->Fonts().normal;
  option->SetHotFont(normal);
  option->SetSelectedFont(normal);
  option->SetPushedFont(normal);
}

}  // namespace

void FillConfirmControls(const ControlLookup& find, IRateLimits* limits) {
  if (auto* edit = toolkit::As<toolkit::Edit>(find(ids::kTxtLimit)); edit && limits) {
    edit->SetText(LimitToKbText(limits->GetDownloadLimit()));
  }
  KeepNormalFont(toolkit::As<toolkit::Option>(find(ids::kCbLimit)));
  KeepNormalFont(toolkit::As<toolkit::Option>(find(ids::kCbExit)));
}

int ConfirmChoice(const ControlLookup& find, IRateLimits* limits) {
  auto* limitOption = toolkit::As<toolkit::Option>(find(ids::kCbLimit));
  if (!limitOption || !limitOption->IsSelected()) return kConfirmExit;
  if (auto* edit = toolkit::As<toolkit::Edit>(find(ids::kTxtLimit))) {
    const std::string& text = edit->Text();
    if (!text.empty() && limits) {
      limits->SetDownloadLimit(KbToBytesPerSecond(ReadKbNumber(text)));
    }
  }
  return kConfirmStay;
}

}  // namespace dialogs
