// The data folder in the browser: the page mounts it from IndexedDB before the game starts
// (shell pre-run), and the game asks for a copy back after each change it completes.
#pragma once

namespace platform::web {

// Starts copying the data folder to IndexedDB, or queues one more copy when one is under way
// (IndexedDB is asynchronous; the page tells when the last copy is done).
void persist_data_folder();

}  // namespace platform::web
