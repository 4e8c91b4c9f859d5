# Which layer may include which: the arrows of the layers, checked on every #include of the product's
# sources (app/, editor/, console/, host/). A layer is a folder. Under host/, terminal/ and pc/ are
# shared by every platform, every other folder is a platform (posix, windows, web and whatever comes),
# and the files directly in host/ are the run loop that serves them all.
#
# Each rule names a layer and the layers (or single files) its files may include; PLATFORM stands for
# the including file's own platform folder. What is not listed is refused, so a new arrow is a
# decision made here:
#   console         the operations the editor calls and the interfaces a host implements: itself only.
#   editor          the dialogue, on the console: never a host.
#   host/pc         the PC's keyboard and character set: nothing of terminals, nothing of a platform.
#   host/terminal   what speaks ECMA-48 and xterm's sequences, on the PC model and the host's clock:
#                   never the loop, never a platform.
#   host            the run loop serves every platform: it never reaches into one.
#   host/*          a platform uses the shared host and the console, never another platform.
#   host/*/pure     a platform's pure parts, built and tested on every machine: never the parts of
#                   their platform that call the system.
#   app             builds the host and starts the editor: it uses the shared host, never a
#                   platform's internals, that is, no file of a platform's folder.
set(ZORBL_INCLUDE_RULES
  "console=console"
  "editor=editor console"
  "host/pc=host/pc console"
  "host/terminal=host/terminal host/pc host/clock.hpp console"
  "host=host host/terminal host/pc console"
  "host/*/pure=PLATFORM/pure host/terminal host/pc host/clock.hpp console"
  "host/*=PLATFORM PLATFORM/pure host host/terminal host/pc console"
  "app=app editor host host/terminal host/pc console")

set(ZORBL_LAYER_FOLDERS app console editor host)
# The folders of host/ that every platform shares; any other folder of host/ is a platform.
set(ZORBL_SHARED_HOST_FOLDERS terminal pc)

# The layer of a path relative to the source root: app, console, editor, host, host/terminal,
# host/pc, host/<platform>, host/<platform>/pure; for any other folder of the project (tests,
# bench, ...) its top folder; empty for a path outside them.
function(zorbl_layer_of path out)
  set(layer "")
  if(path MATCHES "^(app|console|editor)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(path MATCHES "^host/([^/]+)/pure/")
    set(layer host/${CMAKE_MATCH_1}/pure)
  elseif(path MATCHES "^host/([^/]+)/")
    set(layer host/${CMAKE_MATCH_1})
  elseif(path MATCHES "^host/[^/]+$")
    set(layer host)
  elseif(path MATCHES "^([^/.][^/]*)/")
    set(layer ${CMAKE_MATCH_1})
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# The rule that a layer's files keep: its own name in the table, or host/* for a platform and
# host/*/pure for a platform's pure parts; PLATFORM is then host/<platform>.
function(zorbl_rule_of layer out_rule out_platform)
  set(rule "${layer}")
  set(platform "")
  if(layer MATCHES "^(host/[^/]+)/pure$")
    set(rule "host/*/pure")
    set(platform ${CMAKE_MATCH_1})
  elseif(layer MATCHES "^host/([^/]+)$" AND NOT CMAKE_MATCH_1 IN_LIST ZORBL_SHARED_HOST_FOLDERS)
    set(rule "host/*")
    set(platform ${layer})
  endif()
  set(${out_rule} "${rule}" PARENT_SCOPE)
  set(${out_platform} "${platform}" PARENT_SCOPE)
endfunction()

# The layers (and single files) that files of LAYER may include, from the table above.
function(zorbl_allowed_layers layer out)
  set(allowed "")
  zorbl_rule_of("${layer}" wanted platform)
  foreach(rule IN LISTS ZORBL_INCLUDE_RULES)
    string(REPLACE "=" ";" parts "${rule}")
    list(GET parts 0 name)
    list(GET parts 1 targets)
    string(REPLACE " " ";" targets "${targets}")
    if(name STREQUAL wanted)
      list(TRANSFORM targets REPLACE "^PLATFORM" "${platform}")
      set(allowed ${targets})
    endif()
  endforeach()
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

# The file that an include directive names, relative to ROOT, found as the compiler finds it: a quoted
# name next to the including file first, then from the source root (every library's include path); a
# name in angle brackets from the source root only, when it starts with one of the layers' folders.
# Empty for a header from outside the project (<vector>, <unistd.h>, <vterm.h>).
function(zorbl_included_file root includer directive out)
  set(found "")
  if(directive MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
    set(name "${CMAKE_MATCH_1}")
    get_filename_component(folder "${includer}" DIRECTORY)
    if(name MATCHES "^\\.\\.?/" OR EXISTS "${root}/${folder}/${name}")
      cmake_path(SET found NORMALIZE "${folder}/${name}")
    else()
      cmake_path(SET found NORMALIZE "${name}")
      string(REGEX MATCH "^[^/]+" top "${found}")
      if(NOT top IN_LIST ZORBL_LAYER_FOLDERS AND NOT EXISTS "${root}/${found}")
        set(found "")
      endif()
    endif()
  elseif(directive MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
    cmake_path(SET name NORMALIZE "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^[^/]+" top "${name}")
    if(top IN_LIST ZORBL_LAYER_FOLDERS AND name MATCHES "/")
      set(found "${name}")
    endif()
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The breach of the rules that one include directive of INCLUDER makes, as a sentence; empty if none.
function(zorbl_include_breach root includer directive out)
  set(breach "")
  zorbl_layer_of("${includer}" from)
  zorbl_included_file("${root}" "${includer}" "${directive}" target)
  if(from AND target)
    zorbl_layer_of("${target}" to)
    zorbl_allowed_layers("${from}" allowed)
    if(allowed AND NOT to IN_LIST allowed AND NOT target IN_LIST allowed)
      string(REPLACE ";" ", " allowed_text "${allowed}")
      if(NOT to)
        set(to "outside the source tree")
      endif()
      set(breach "${includer} includes ${target} (${to}), but ${from} may include only ${allowed_text}")
    endif()
  endif()
  set(${out} "${breach}" PARENT_SCOPE)
endfunction()

# Every breach in the product's sources under ROOT, one sentence each.
function(zorbl_include_breaches root out)
  set(breaches "")
  set(patterns "")
  foreach(folder IN LISTS ZORBL_LAYER_FOLDERS)
    foreach(extension c cc cpp cxx h hh hpp hxx inl ipp)
      list(APPEND patterns "${folder}/*.${extension}")
    endforeach()
  endforeach()
  file(GLOB_RECURSE sources RELATIVE "${root}" ${patterns})
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(STRINGS "${root}/${source}" directives REGEX "^[ \t]*#[ \t]*include")
    foreach(directive IN LISTS directives)
      zorbl_include_breach("${root}" "${source}" "${directive}" breach)
      if(breach)
        list(APPEND breaches "${breach}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${breaches}" PARENT_SCOPE)
endfunction()
