// The platform's own message box behind MessageBox (internal to the toolkit).
#pragma once

#include "ui/toolkit/message_box.h"

namespace toolkit {

// Shows the box owned by owner (or by none) and runs a modal loop until it is
// answered; the owner is disabled meanwhile.
int ShowNativeMessageBox(SkinWindow* owner, const MessageBoxRequest& request);

}  // namespace toolkit
