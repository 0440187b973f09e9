#include "platform/web/storage.h"

#include <emscripten.h>

namespace platform::web {

// The queue lives in the page (pre.js), so that the page and the tests can wait for it.
EM_JS(void, karvell_persist_js, (), {
  if (Module.karvellStorage) Module.karvellStorage.persist();
});

void persist_data_folder() { karvell_persist_js(); }

}  // namespace platform::web
