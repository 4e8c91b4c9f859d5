#pragma once
// The process's three standard streams, made safe before anything else is opened.

namespace host {

// A standard stream that the process was started without (closed) is opened on the null device, so
// that no file the program opens for itself takes its place: a closed input then ends as an empty
// one does, and a closed output is a redirected one whose bytes go nowhere.
void make_standard_streams_safe();

// Whether standard output was closed at the start, before the null device took its place. Where the
// output is what was asked for (--show, --help), it reached no one: a write error, not a success.
bool standard_output_was_closed();

}  // namespace host
