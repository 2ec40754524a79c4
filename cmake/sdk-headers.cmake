# The headers a demo made with the kit includes (olvaren.h, the one include),
# and those it includes: the SDK installs these under include/olvaren/ and no
# others (the rest are the engine's own, or one platform's). Each compiles alone: checked against the install on Linux
# (tests/sdk/sdk_test.sh) and in the Windows cross build (ov_header_check).
set(OLVAREN_PUBLIC_HEADERS
  olvaren.h
  core/error.h core/holder.h core/list.h core/random.h core/server.h core/string.h core/timer.h
  storage/storage.h
  context/context.h
  display/display.h display/projection.h
  music/music.h
  engine/engine.h engine/particles.h
  system/application.h system/effect.h system/system.h
  player/demo_effect.h player/description.h player/player_main.h)
