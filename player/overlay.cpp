/*
 * Gathers the demo's state into lines of text and draws them, with a graph of frame times, over
 * the finished picture. The player feeds it marks, frame times, the loop and notes as they occur,
 * and it keeps just the newest marks and times. Everything else is asked of the system, its music
 * and its effects when lines runs, so the text is current at each draw. draw needs the engine and
 * a current GL context, and gives back the matrices and the colour it changes.
 */
#include "player/overlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "display/projection.h"
#include "engine/engine.h"
#include "music/music.h"
#include "player/frame_stats.h"
#include "player/text5x7.h"
#include "system/effect.h"
#include "system/system.h"

namespace {
const size_t kGraphFrames = 120;
const size_t kMarks = 8;
}  // namespace

OvOverlay::~OvOverlay() {
    // Both are null if draw never ran, and deleting null does nothing.
    delete plain;
    delete shaded;
}

void OvOverlay::markReceived(int signal) {
    marks.push_back(signal);
    if (marks.size() > kMarks) marks.pop_front();
}

void OvOverlay::frameTimed(double seconds, double refresh) {
    frameTimes.push_back(seconds);
    if (frameTimes.size() > kGraphFrames) frameTimes.pop_front();
    refreshHz = refresh;
}

std::vector<std::string> OvOverlay::lines() const {
    IOvSystem* system = getSystem();
    IOvMusic* music = system->getMusic();
    char line[160];
    std::vector<std::string> lines;
    std::snprintf(line, sizeof line, "TIME %.2f S%s", system->getTime(), system->isPaused() ? "  PAUSED" : "");
    lines.push_back(line);
    if (!loop.empty()) lines.push_back(loop);
    int order = 0, pattern = 0, row = 0;
    if (music && music->getPosition(order, pattern, row)) {
        std::snprintf(line, sizeof line, "ORDER %d  PATTERN %d  ROW %d", order, pattern, row);
        std::string position = line;
        // The beat of the pattern, counted from 1 as a musician counts.
        IOvSongMap* map = music->getSongMap();
        int rows = map ? map->getRowCount(order) : 0;
        // No rows means the music has no map or the entry has no pattern; the position is then
        // shown without a beat.
        if (rows > 0) {
            int perBeat = map->getRowsPerBeat(order);
            // The count is rounded up so that a short last beat has a number too. With 4 rows a
            // beat, row 13 of 62 is in beat 13 / 4 + 1 = 4, of (62 + 3) / 4 = 16.
            std::snprintf(line, sizeof line, "  BEAT %d/%d", row / perBeat + 1, (rows + perBeat - 1) / perBeat);
            position += line;
        }
        lines.push_back(position);
    }
    if (music) {
        // How far the marks wait behind the decoder, so that each is seen when heard.
        std::snprintf(line, sizeof line, "AUDIO LATENCY %.1f MS", music->getOutputLatency() * 1000);
        lines.push_back(line);
    }
    double lastFrame = frameTimes.empty() ? 0 : frameTimes.back();
    std::snprintf(line, sizeof line, "FRAME %.1f MS", lastFrame * 1000);
    lines.push_back(line);
    std::string live = "EFFECTS";
    IOvEffect* effects = system->getEffect();
    for (const std::string& name : effectNames) {
        if (effects && effects->findEffect(name.c_str())) live += " " + name;
    }
    lines.push_back(live);
    std::string received = "MARKS";
    for (int m : marks) received += " " + std::to_string(m);
    lines.push_back(received);
    if (!note.empty()) lines.push_back(note);
    return lines;
}

void OvOverlay::draw(int width, int height) {
    // Made here rather than in a constructor, so an overlay can exist before the engine does and
    // costs nothing until shown.
    if (!plain) {
        IOvEngine* engine = getSystem()->getEngine();
        plain = engine->createMaterial("overlay text");
        shaded = engine->createMaterial("overlay backing");
        shaded->setBlendingEnabled(true);
        shaded->setBlendSource(GL_SRC_ALPHA);
        shaded->setBlendDestination(GL_ONE_MINUS_SRC_ALPHA);
    }
    std::vector<std::string> lines = this->lines();

    // The size of one font dot grows with the picture: 3 at a height of 720, and never under 1,
    // where dots would vanish.
    float pixel = std::max(1.0f, static_cast<float>(height) / 240.0f);
    float lineHeight = 9 * pixel, graphHeight = 24 * pixel;
    // Six dots a character and nine a line leave gaps around the 5 x 7 glyphs. The last 6 dots are
    // the margins, 3 above the text and 3 under the graph.
    float boxWidth = 62 * 6 * pixel, boxHeight = lines.size() * lineHeight + graphHeight + 6 * pixel;

    // y grows downwards from the top here, so later lines have a larger y and a bar rises by
    // subtracting h.
    pushOverlay(0, static_cast<float>(width), static_cast<float>(height), 0);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_CURRENT_BIT);
    shaded->apply();
    glColor4f(0, 0, 0, 0.6f);
    glRecti(0, 0, static_cast<int>(boxWidth), static_cast<int>(boxHeight));
    plain->apply();
    glColor3f(1, 1, 1);
    float y = 3 * pixel;
    for (const std::string& l : lines) {
        ovDrawText5x7(3 * pixel, y, l, pixel);
        y += lineHeight;
    }
    // The frame times, one bar a frame: red for a frame that missed the
    // display's refresh (as --stats counts them), else green; full height is 33 ms.
    glBegin(GL_QUADS);
    // Divided by the graph's capacity, not by the times held, so bars keep their width while the
    // graph fills from the left.
    float barWidth = (boxWidth - 6 * pixel) / kGraphFrames;
    for (size_t i = 0; i < frameTimes.size(); ++i) {
        double t = frameTimes[i];
        // A frame of 16.65 ms fills half the height; one of 50 ms is cut to full height so that it
        // stays inside the box.
        float h = static_cast<float>(std::min(t / 0.0333, 1.0)) * graphHeight;
        if (ovFrameMissed(t, refreshHz)) glColor3f(1, 0.3f, 0.3f);
        else glColor3f(0.4f, 1, 0.4f);
        float x0 = 3 * pixel + i * barWidth;
        glVertex2f(x0, y + graphHeight);
        glVertex2f(x0 + barWidth * 0.8f, y + graphHeight);
        glVertex2f(x0 + barWidth * 0.8f, y + graphHeight - h);
        glVertex2f(x0, y + graphHeight - h);
    }
    glEnd();
    glPopAttrib();
    glPopMatrix();
    popProjection();
}
