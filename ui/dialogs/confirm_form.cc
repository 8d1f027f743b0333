#include "ui/dialogs/confirm_form.h"

#include "ui/dialogs/rate_limit_text.h"

namespace dialogs {
namespace {

void KeepNormalFont(toolkit::Control* option) {
  if (!option) return;
  const int normal = option->Fonts().normal;
  option->SetHotFont(normal);
  option->SetSelectedFont(normal);
  option->SetPushedFont(normal);
}

}  // namespace

void FillConfirmControls(const ControlLookup& find, IRateLimits* limits) {
  if (toolkit::Control* edit = find("txtLimit"); edit && limits) {
    edit->SetText(LimitToKbText(limits->GetDownloadLimit()));
  }
  KeepNormalFont(find("cbLimit"));
  KeepNormalFont(find("cbExit"));
}

int ConfirmChoice(const ControlLookup& find, IRateLimits* limits) {
  toolkit::Control* limitOption = find("cbLimit");
  if (!limitOption || !limitOption->IsSelected()) return kConfirmExit;
  if (toolkit::Control* edit = find("txtLimit")) {
    const std::wstring text = edit->TextW();
    if (!text.empty() && limits) {
      limits->SetDownloadLimit(KbToBytesPerSecond(ReadKbNumber(text)));
    }
  }
  return kConfirmStay;
}

}  // namespace dialogs
