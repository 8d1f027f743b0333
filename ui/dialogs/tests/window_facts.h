// What the window system says about a dialog's window: its title, its class
// (GTK's role), whether it has an icon.
#pragma once

#include <string>

#include "ui/toolkit/skin_window.h"

namespace dialogs_test {

struct WindowFacts {
  std::string title;
  std::string windowClass;
  bool hasIcon = false;
};

WindowFacts FactsOf(toolkit::SkinWindow& window);

// Gives a shown window an icon of its own, as the program gives its main window.
void GiveIcon(toolkit::SkinWindow& window);

}  // namespace dialogs_test
