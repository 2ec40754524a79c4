// Saltglass's data files, one list: the loading, the demo maker's watcher and
// the effects that find their images by file name all read it.
#pragma once

#include <vector>

#include "player/description.h"

extern const OvImageSet kBlobImageSet;     // the glass beads, mipmapped
extern const OvImageSet kMemberImageSet;   // the crew's captions, pixel-sharp
extern const OvImageSet kFaceImageSet;     // the faces behind the lens
extern const OvImageSet kGreetsImageSet;   // the greeting signs, pixel-sharp
extern const OvImageSet kSymbolImageSet;   // the symbols under the lens
extern const char* const kMusicFile;
extern const std::vector<const char*> kSceneFiles;
