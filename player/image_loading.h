// A demo's images loaded for the screen in use: each image at the size its set's
// largest quad needs there, its file read, decoded and shrunk on worker threads
// (one a processor), its texture made on the calling thread (GL's) in the
// order of the sets, so the result is the same as one thread's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "player/description.h"

struct OvTextureSize {
    unsigned width, height;
};

// The size an image of the set, whose file is fileWidth x fileHeight, is loaded
// at on a screen of screenWidth x screenHeight: each way the power of two at or
// above the pixels its set's largest quad covers there, and at most the file's
// own size. A set that does not say its share of the screen, and a file whose
// sides are not powers of two, keep the file's size.
OvTextureSize ovImageTextureSize(const OvImageSet& set, unsigned fileWidth, unsigned fileHeight,
                                 unsigned screenWidth, unsigned screenHeight);

// The set's texture flags for an image loaded at that size: its own, and
// mipmaps where the image is shrunk for this screen and still drawn more than
// about one and a half times smaller than it is (one way or the other), unless
// the set is pixel-sharp by design. An image at its file's own size keeps the
// set's flags.
unsigned ovImageTextureFlags(const OvImageSet& set, OvTextureSize size, unsigned fileWidth, unsigned fileHeight,
                             unsigned screenWidth, unsigned screenHeight);

// Told how many bytes of the files are done (read, decoded and made a texture),
// after each file and now and then while one is on its way; false stops the load.
using OvLoadProgress = std::function<bool(unsigned long long bytesDone)>;

// The bytes of a data file, 0 for one that cannot be read; and of every image
// file of the sets.
unsigned long long ovFileBytes(const std::string& path);
unsigned long long ovImageBytes(const std::vector<OvImageSet>& sets);

// Makes a texture of every image of the sets, named by its path, for a screen of
// screenWidth x screenHeight. False at the first image that does not load (its
// faults reported as IOvDisplay::loadSurface reports them), or when progress
// says stop, or once Ctrl-C or SIGTERM has come (nothing reported then).
// workers 0 takes one a processor.
bool ovLoadImages(const std::vector<OvImageSet>& sets, unsigned screenWidth, unsigned screenHeight,
                  const OvLoadProgress& progress, unsigned workers = 0);
