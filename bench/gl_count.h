// GL calls counted in the benchmark build only: the benchmark is linked with
// --wrap for each GL entry point the demo uses (bench/CMakeLists.txt), and each
// wrapper adds one to a counter before it jumps on to GL. The product links GL
// directly and carries none of this.
#pragma once

extern "C" {
// Every wrapped call, and the calls that set state the material and light
// records look after (enables, blending, culling, depth, shading, materials,
// lights, texture binding, environment and generation).
extern unsigned long long ov_gl_calls;
extern unsigned long long ov_gl_state_calls;
// The state calls the material and light records did not send because GL
// already held the value (counted by the benchmark's build of the engine).
extern unsigned long long ov_state_calls_saved;
}
