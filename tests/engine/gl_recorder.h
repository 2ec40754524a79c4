// Records the fixed-function GL calls the engine makes. The test program is linked
// with --wrap for each of these entry points, so every call from the engine goes
// through a recorder that logs it and then calls GL.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& glCalls();
// Starts a fresh record.
void recordGl();
// Counts the recorded calls whose text starts with prefix.
int countGl(const std::string& prefix);
