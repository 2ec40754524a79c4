// Implementation of the context; only context/ includes this.
#pragma once

#include "context/context.h"
#include "context/platform.h"
#include "core/holder.h"
#include "core/server.h"
#include "core/string.h"

class OvContext : public IOvContext, public OvServerObject, public IOvWindowEvents {
public:
    OvContext();
    ~OvContext() override;

    void makeCurrent() override;
    void endFrame() override;
    double getPacingWait() override;
    double getRefreshRate() override;
    bool isExtensionSupported(const char* name) override;
    OvProc getProcAddress(const char* name) override;
    const char* getTitle() override { return title.getText(); }
    void setTitle(const char* title) override;
    int getWidth() override { return static_cast<int>(settings.width); }
    int getHeight() override { return static_cast<int>(settings.height); }
    const OvDisplaySettings* getMode() override { return &settings; }

    // Runs every creation step; false after one report, with everything released.
    bool create(const OvDisplaySettings& request, int ownerId);

    // Window events from the platform.
    void onSize(int width, int height) override;
    void onActivate(bool active) override;
    void onClose() override;
    void onEscape() override;
    void onKey(int key) override;

private:
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void reset();

    // width and height follow the client size; windowed is false exactly while a
    // full-screen mode is set.
    OvDisplaySettings settings;
    OvString title;
    int owner = 0;
    OvList<OvStringItem> extensions;
    OvHolder<IOvPlatformWindow> window;
};
