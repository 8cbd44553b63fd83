/*
 * Compares whole command names, so case and extra characters matter.
 */
#include "host/webhost/ipc.h"

bool ipc_is_upload(const std::string& cmd) {
  return cmd == "import_open" || cmd == "import_access_open";
}
