// The dialogs carry the program's icon: whatever icon their owner shows.
#pragma once

#include "ui/toolkit/skin_window.h"

namespace dialogs {

void UseOwnerIcon(toolkit::SkinWindow& dialog);

}  // namespace dialogs
