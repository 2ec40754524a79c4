// The demo maker's overlay (F1 with --dev): the demo's time, the loop, where the
// module stands (order, pattern, row and beat), the frame time as a small graph,
// the live effects and the last marks received. Drawn in the 5 x 7 font over
// the picture, through materials of its own.
#pragma once

#include <deque>
#include <string>
#include <vector>

class IOvMaterial;

class OvOverlay {
public:
    ~OvOverlay();
    // Notes a mark as it arrives.
    void markReceived(int signal);
    // Notes a frame's own time (without the presentation's sleep) for the
    // graph, and the refresh of the display it was shown on.
    void frameTimed(double seconds, double refreshHz);
    // Draws over the frame on the canvas of that size; the materials are made on
    // first use.
    void draw(int width, int height);
    // The lines of text it draws, top to bottom.
    std::vector<std::string> lines() const;
    // A line the overlay shows under the rest until another replaces it (the
    // live reload says what it did or why it could not).
    void setNote(const std::string& text) { note = text; }
    // The loop's line under the time ("" for none).
    void setLoop(const std::string& text) { loop = text; }
    // The effects the overlay lists when they are alive, in this order.
    void setEffectNames(std::vector<std::string> names) { effectNames = std::move(names); }

private:
    std::deque<int> marks;         // newest last
    std::deque<double> frameTimes;  // seconds, newest last
    double refreshHz = 60;
    std::string note;
    std::string loop;
    std::vector<std::string> effectNames;
    IOvMaterial* plain = nullptr;   // owned
    IOvMaterial* shaded = nullptr;  // owned: blended, for the backing
};
