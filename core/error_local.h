// Implementation of the error reporter; only core/ and its tests include this.
#pragma once

#include <cstdio>

#include "core/error.h"
#include "core/string.h"

class OvError : public IOvError {
public:
    enum { TEXT_SIZE = 2048 };

    OvError() = default;
    ~OvError() override;
    int log(const char* module, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    int report(const char* module, const char* format, ...) override __attribute__((format(printf, 3, 4)));
    const char* getLogPath() const override { return path.getText(); }
    int getCount() const override { return count; }
    int getReportCount() const override { return reports; }

    // Closes any open log (removing it when empty) and creates a new one.
    bool openLog();

private:
    void closeLog();
    int showErrorBox(const char* heading, const char* text);

    FILE* file = nullptr;
    OvString path;
    int count = 0;
    int reports = 0;
};
