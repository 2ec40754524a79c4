/*
 * Runs the program in passes: the loop hook, then the waiting events handed to the event hooks,
 * then the messages to the server and the target. quitMessageLoop only queues an event of a type
 * registered with SDL; the pass that meets it still completes its sends before runMessageLoop
 * returns.
 */
#include "core/loop.h"

#include <SDL.h>

#include <vector>

#include "core/interrupt.h"
#include "core/server.h"

namespace {
struct Hook {
    OvEventHook hook;
    void* user;
};
std::vector<Hook> gHooks;
OvLoopHook gLoopHook = nullptr;
void* gLoopUser = nullptr;
Uint32 gQuitEvent = 0;

// The loop's own quit event, registered once with SDL's event queue.
Uint32 quitEventType() {
    if (gQuitEvent == 0) {
        // SDL's queue takes no events until this subsystem runs, so it is started before the first
        // quit can be pushed.
        if (!SDL_WasInit(SDL_INIT_EVENTS)) SDL_InitSubSystem(SDL_INIT_EVENTS);
        gQuitEvent = SDL_RegisterEvents(1);
    }
    return gQuitEvent;
}
}  // namespace

void setLoopHook(OvLoopHook hook, void* user) {
    gLoopHook = hook;
    gLoopUser = user;
}

void addEventHook(OvEventHook hook, void* user) { gHooks.push_back({hook, user}); }

// Hook and user must both match; a pair added twice needs two removals.
void removeEventHook(OvEventHook hook, void* user) {
    for (auto it = gHooks.begin(); it != gHooks.end(); ++it) {
        if (it->hook == hook && it->user == user) {
            gHooks.erase(it);
            return;
        }
    }
}

void quitMessageLoop() {
    SDL_Event event{};
    event.type = quitEventType();
    event.user.code = 0;
    SDL_PushEvent(&event);
}

bool pumpWindowEvents() {
    const Uint32 quitType = quitEventType();
    bool quitSeen = false;
    SDL_Event event;
    // This quit goes straight to the hooks and leaves quitSeen false, so the loop runs on until
    // quitMessageLoop's event comes.
    if (takeInterrupt()) {
        // A signal closes the window as the session's quit would.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        std::vector<Hook> hooks = gHooks;
        for (const Hook& h : hooks) h.hook(quit, h.user);
    }
    while (SDL_PollEvent(&event)) {
        if (event.type == quitType) {
            quitSeen = true;
            // Events queued behind the quit event still reach the hooks in this last pass.
            continue;
        }
        // A hook may remove itself: walk a copy.
        std::vector<Hook> hooks = gHooks;
        for (const Hook& h : hooks) h.hook(event, h.user);
    }
    return quitSeen;
}

void runMessageLoop(int target) {
    for (;;) {
        if (gLoopHook) gLoopHook(gLoopUser);
        bool quitSeen = pumpWindowEvents();
        IOvServer* server = getServer();
        server->send(OV_MSG_IDLE, OV_TARGET_SERVER, OV_TARGET_SERVER);
        if (target != 0) {
            server->send(quitSeen ? OV_MSG_LOOP_END : OV_MSG_IDLE, target, OV_TARGET_SERVER);
        }
        if (quitSeen) return;
    }
}
