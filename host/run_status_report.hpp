#pragma once
// Each run's status, told to a platform whose program runs again rather than exits with it (the
// web page, where the status is shown and the editor offered again). Only such a platform
// implements it.

namespace host {

// The run is over with `exit_status`; the platform keeps the last picture.
void session_ended(int exit_status);

}  // namespace host
