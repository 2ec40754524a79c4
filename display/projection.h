// Drawing in another projection for a while: the projection matrix is pushed
// and replaced, and popProjection gives the old one back. The modelview matrix
// is current afterwards in both.
#pragma once

// An orthographic view from left to right and bottom to top (pixels, with top
// and bottom swapped, put y downwards).
void pushOverlay(float left, float right, float bottom, float top);
// A perspective of fovy degrees from bottom to top, aspect (width over height)
// across, seeing from zNear to zFar in front of the eye.
void pushPerspective(float fovy, float aspect, float zNear, float zFar);
void popProjection();
