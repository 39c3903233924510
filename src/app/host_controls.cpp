// The controls table as the hosts take it.
#include "app/host_controls.h"

#include <algorithm>

#include "game/controls.h"

namespace lapo {

HandedControls handedControls() {
  HandedControls handed;
  for (const Control& control : kControls) {
    handed.rows.push_back({std::string(control.name), std::string(control.label),
                           std::string(control.keys), std::string(control.help),
                           std::string(control.helpWord), std::string(control.button),
                           control.stick, (control.screens & kMenuScreens) != 0});
    // The chooser gives the digits of the menus, which no button gives.
    if (control.touch == TouchGroup::kDigits) handed.chooserKeys += control.keys;
  }
  std::sort(handed.chooserKeys.begin(), handed.chooserKeys.end());
  handed.chooserKeys.erase(std::unique(handed.chooserKeys.begin(), handed.chooserKeys.end()),
                           handed.chooserKeys.end());
  return handed;
}

}  // namespace lapo
