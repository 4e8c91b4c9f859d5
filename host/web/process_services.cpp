// The page's standard output is the browser's console: the fatal report goes to the screen, and
// what would go to a redirected standard output is logged there.

#include "host/process_services.hpp"

#include "host/web/page_bridge.hpp"

namespace host {

std::size_t write_some_to_standard_output(std::string_view bytes) {
  page::log(bytes);
  return bytes.size();
}

}  // namespace host
