#include "player/loading_bar.h"

#include <GL/gl.h>

#include <algorithm>

#include "display/display.h"
#include "display/projection.h"
#include "player/text5x7.h"
#include "system/system.h"

OvLoadingBar::OvLoadingBar(std::string title_, const float background_[3], const float colour_[3],
                           unsigned long long total_)
    : title(std::move(title_)), total(total_) {
    std::copy(background_, background_ + 3, background);
    std::copy(colour_, colour_ + 3, colour);
}

void OvLoadingBar::show(unsigned long long done) {
    // A frame costs the loading its drawing and the wait for the display's
    // refresh (at 4K a frame takes a fifth of a second of the loading here):
    // a few frames a second are enough for a bar, and one that has not moved is
    // not drawn again.
    // The pause between frames grows with the picture's size: a quarter of a
    // second at full HD, a second at 4K.
    IOvCanvas* canvas = getSystem()->getDisplay()->getContextCanvas();
    const float w = static_cast<float>(canvas->getWidth()), h = static_cast<float>(canvas->getHeight());
    const auto pause = std::chrono::milliseconds(static_cast<int>(250 * std::max(1.0f, w * h / (1920.0f * 1080.0f))));
    const auto now = std::chrono::steady_clock::now();
    if (shown > 0 && (done == drawn || now - last < pause)) return;
    last = now;
    drawn = done;
    const float part = total == 0 ? 1.0f : static_cast<float>(std::min(done, total)) / static_cast<float>(total);
    canvas->begin();
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glClearColor(background[0], background[1], background[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    pushOverlay(0, w, h, 0);
    glPushMatrix();
    glLoadIdentity();
    // A bar a third of the picture wide, its outline one unit of the title's
    // pixels, under the title, in the middle.
    const float unit = std::max(1.0f, h / 180.0f);
    const float barWidth = w / 3, barHeight = 3 * unit;
    const float x = (w - barWidth) / 2, y = h / 2 + 4 * unit;
    glColor3fv(colour);
    ovDrawText5x7((w - ovText5x7Width(title, unit)) / 2, y - 12 * unit, title, unit);
    glBegin(GL_QUADS);
    const float edges[][4] = {{x - unit, y - unit, x + barWidth + unit, y},                       // top
                              {x - unit, y + barHeight, x + barWidth + unit, y + barHeight + unit},  // bottom
                              {x - unit, y, x, y + barHeight},                                    // left
                              {x + barWidth, y, x + barWidth + unit, y + barHeight},              // right
                              {x, y, x + barWidth * part, y + barHeight}};                        // the bar
    for (const auto& e : edges) {
        glVertex2f(e[0], e[1]);
        glVertex2f(e[2], e[1]);
        glVertex2f(e[2], e[3]);
        glVertex2f(e[0], e[3]);
    }
    glEnd();
    glPopMatrix();
    popProjection();
    glPopAttrib();
    canvas->end();
    ++shown;
}
