cmake_minimum_required(VERSION 3.22)
# The rules of include_rules.cmake, case by case: an including file (which need not exist), one
# directive, and whether it breaks the rules. Usage: cmake -DROOT=<source root> -P include_rules_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/include_rules.cmake)

set(failures "")
function(expect verdict includer directive)
  zorbl_include_breach("${ROOT}" "${includer}" "${directive}" breach)
  if(verdict STREQUAL "refused" AND NOT breach)
    set(failures "${failures}\n  ${includer}: ${directive} passes, but is against the rules" PARENT_SCOPE)
  elseif(verdict STREQUAL "allowed" AND breach)
    set(failures "${failures}\n  ${includer}: ${directive} is refused, but is allowed (${breach})" PARENT_SCOPE)
  endif()
endfunction()

# The editor and the console know no host; the arrows point down only.
expect(refused editor/planted.cpp [=[#include "host/pc/cp437.hpp"]=])
expect(refused editor/planted.hpp [=[#include "host/posix/terminal.hpp"]=])
expect(refused editor/planted.cpp [=[#include "app/program.hpp"]=])
expect(allowed editor/planted.cpp [=[#include "console/console.hpp"]=])
expect(refused console/planted.cpp [=[#include "host/terminal/key_decoder.hpp"]=])
expect(refused console/planted.cpp [=[#include "editor/main_menu.hpp"]=])
expect(refused console/planted.cpp [=[#include "tests/layers/include_rules.cmake"]=])
expect(allowed console/planted.cpp [=[#include "console/keystroke.hpp"]=])
expect(allowed console/planted.cpp [=[#include <vector>]=])
expect(allowed console/planted.cpp [=[#include <unistd.h>]=])

# The shared host reaches into no platform, those there are or one to come, nor up to the editor.
expect(refused host/planted.cpp [=[#include "host/posix/signals.hpp"]=])
expect(refused host/planted.hpp [=[#include "host/windows/win32.hpp"]=])
expect(refused host/planted.cpp [=[#include "host/web/page.hpp"]=])
expect(refused host/planted.cpp [=[#include "editor/main_menu.hpp"]=])
expect(allowed host/planted.cpp [=[#include "host/pc/cp437.hpp"]=])
expect(allowed host/planted.cpp [=[#include "console/host_ports.hpp"]=])

# The PC model knows no terminal; the terminal's parts know the PC model and the clock, never the
# loop nor a platform.
expect(refused host/pc/planted.cpp [=[#include "host/terminal/utf8.hpp"]=])
expect(refused host/pc/planted.cpp [=[#include "host/clock.hpp"]=])
expect(allowed host/pc/planted.cpp [=[#include "console/keystroke.hpp"]=])
expect(allowed host/terminal/planted.cpp [=[#include "host/pc/cp437.hpp"]=])
expect(allowed host/terminal/planted.cpp [=[#include "host/clock.hpp"]=])
expect(refused host/terminal/planted.cpp [=[#include "host/platform.hpp"]=])
expect(refused host/terminal/planted.cpp [=[#include "host/posix/terminal.hpp"]=])
expect(allowed host/planted.cpp [=[#include "host/terminal/key_decoder.hpp"]=])

# A platform uses the shared host and itself, never another platform, however it is named.
expect(refused host/posix/planted.cpp [=[#include "host/windows/win32.hpp"]=])
expect(refused host/windows/planted.cpp [=[#include "../posix/signals.hpp"]=])
expect(refused host/web/planted.cpp [=[#include "host/posix/signals.hpp"]=])
expect(refused host/windows/planted.cpp [=[#include "app/program.hpp"]=])
expect(allowed host/web/planted.cpp [=[#include "host/web/page.hpp"]=])
expect(allowed host/web/planted.cpp [=[#include "host/pc/cp437.hpp"]=])
expect(allowed host/posix/planted.cpp [=[#include "console/failure.hpp"]=])

expect(allowed host/posix/planted.cpp [=[#include "host/terminal/key_decoder.hpp"]=])
expect(allowed host/windows/planted.cpp [=[#include "host/windows/pure/key_events.hpp"]=])
expect(refused host/web/planted.cpp [=[#include "host/windows/pure/key_events.hpp"]=])

# A platform's pure parts call no system: they use each other, the terminal's parts and the PC
# model, never the rest of their platform, the loop or another platform's pure parts.
expect(allowed host/windows/pure/planted.cpp [=[#include "host/windows/pure/key_events.hpp"]=])
expect(allowed host/windows/pure/planted.cpp [=[#include "host/terminal/size_notice.hpp"]=])
expect(refused host/windows/pure/planted.cpp [=[#include "host/windows/win32.hpp"]=])
expect(refused host/windows/pure/planted.cpp [=[#include "../win32.hpp"]=])
expect(refused host/windows/pure/planted.cpp [=[#include "host/run_loop.hpp"]=])
expect(refused host/web/pure/planted.cpp [=[#include "host/windows/pure/key_events.hpp"]=])

# The program uses the shared host's headers, never a file of a platform's folder, in any spelling.
expect(allowed app/planted.cpp [=[#include "host/run_session.hpp"]=])
expect(allowed app/planted.cpp [=[#include "editor/main_menu.hpp"]=])
expect(refused app/planted.cpp [=[#include "host/posix/session.hpp"]=])
expect(refused app/planted.cpp [=[#include <host/windows/win32.hpp>]=])
expect(refused app/planted.cpp [=[  #  include   "host/web/page.hpp"  // comment]=])
expect(refused app/planted.cpp [=[#include "../host/posix/terminal.hpp"]=])
expect(refused app/planted.cpp [=[#include "host/windows/pure/key_events.hpp"]=])

if(failures)
  message(FATAL_ERROR "The include rules decide these cases wrongly:${failures}")
endif()
message(STATUS "The include rules decide every case as expected")
