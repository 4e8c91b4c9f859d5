// The run of the editor in the page: it starts when the page has the game's folder (or file), and at
// its end the page keeps the last picture and offers to start again.

#include "console/console.hpp"
#include "host/run_session.hpp"
#include "host/web/page_bridge.hpp"
#include "host/web/page_display.hpp"
#include "host/web/page_files.hpp"
#include "host/web/page_keys.hpp"

namespace host {

namespace {

// The fatal report goes to the screen; standard output is the browser's console.
class PageLog final : public console::StandardOutput {
 public:
  void write(std::string_view bytes) override { page::log(bytes); }
};

}  // namespace

int run_session(const std::function<void(console::Console&)>& program) {
  page::wait_for_start();
  PageDisplay display;
  PageKeys keys;
  PageFiles files;
  PageLog out;
  console::Console con(console::HostPorts{display, keys, out, files, {true, true}});
  const int status = con.run(program);
  page::run_ended(status);
  return status;
}

}  // namespace host
