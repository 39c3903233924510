// The player's key bindings on the page: the ones the browser keeps, handed to the host as the
// game starts, and those the page's Keys panel asks for meanwhile (Module._lapo_bind_keys).
#pragma once

#include "web/web_host.h"

namespace lapo {

// While it lives, the panel's bindings go to `host`, which starts with the browser's.
class PageKeys {
 public:
  explicit PageKeys(WebHost& host);
  ~PageKeys();
  PageKeys(const PageKeys&) = delete;
  PageKeys& operator=(const PageKeys&) = delete;
};

}  // namespace lapo
