#include "host/run_session.hpp"

#include "console/failure.hpp"
#include "host/platform.hpp"
#include "host/process_services.hpp"
#include "host/run_loop.hpp"

namespace host {

int run_session(const std::function<void(console::Console&)>& program) {
  try {
    const std::unique_ptr<Platform> platform = make_platform();
    RunLoop loop(*platform);
    StandardOutputStream out;
    console::Console con(console::HostPorts{loop.display(), loop, out, platform->files(), platform->flags()});
    // Every end, the program's own and those from outside, comes back here with its status.
    const int status = con.run(program);
    loop.give_back();
    return status;
  } catch (const console::ProgramEnd& end) {
    // An end before the console ran: the terminal was gone while it was taken over or asked.
    return end.exit_status;
  }
}

}  // namespace host
