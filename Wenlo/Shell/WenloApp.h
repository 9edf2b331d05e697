#pragma once

namespace wenlo {

// The program: single-instance hand-off, the application's state objects,
// its windows and menus, then the event loop. Returns the exit code.
int runWenlo(int argc, char **argv);

} // namespace wenlo
